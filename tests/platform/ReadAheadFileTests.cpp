/*
 * Reads random stretches from two files in random turn and compares each with the bytes that the
 * file was made from, so that a buffer filled for one file and served to the other would show.
 */
#include "platform/ReadAheadFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace bv::test
{
TEST (ReadAheadFile, FilesThatShareTheBufferNeverGetEachOthersBytes)
{
    constexpr int fileBytes = 100'000;
    juce::Random random (1);
    std::array<std::string, 2> contents;
    std::array<std::optional<ReadAheadFile>, 2> files;

    for (int turn = 0; turn < 2000; ++turn)
    {
        const auto which = static_cast<std::size_t> (random.nextInt (2));

        // Now and then another file takes the place, and the address, of one that has been read.
        if (! files[which] || turn % 10 == 0)
        {
            contents[which].resize (fileBytes);
            random.fillBitsRandomly (contents[which].data(), fileBytes);
            // `emplace` builds the new file in the storage of the old one, so an address alone
            // cannot tell them apart.
            files[which].emplace (std::make_unique<juce::MemoryInputStream> (contents[which].data(), fileBytes, true));
        }

        const auto position = random.nextInt (fileBytes), wanted = random.nextInt (fileBytes / 2);
        std::string got (static_cast<std::size_t> (wanted), '\0');
        // A read near the end comes back short: 20,000 bytes wanted at 90,000 give 10,000, and
        // `substr` cuts likewise.
        got.resize (static_cast<std::size_t> (files[which]->read (got.data(), wanted, position)));

        ASSERT_TRUE (got
                     == contents[which].substr (static_cast<std::size_t> (position), static_cast<std::size_t> (wanted)))
            << wanted << " bytes at " << position << " in turn " << turn;
    }
}
} // namespace bv::test
