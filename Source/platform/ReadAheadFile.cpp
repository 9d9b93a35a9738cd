/*
 * Serves small reads from a 32 KB block that each thread keeps, refilling it from the file when
 * the wanted byte lies outside it or another object filled it last.
 */
#include "platform/ReadAheadFile.h"

#include <atomic>
#include <vector>

namespace bv
{
namespace
{
constexpr int readAheadBytes = 1 << 15;

struct Buffer
{
    juce::uint64 owner = 0;
    juce::Range<juce::int64> held;
    std::vector<char> bytes = std::vector<char> (readAheadBytes);
};

// Incremented before use, so identities begin at 1 and the owner 0 of a new buffer matches no
// file.
std::atomic<juce::uint64> lastIdentity = 0;
} // namespace

ReadAheadFile::ReadAheadFile (std::unique_ptr<juce::InputStream> source)
    : file (std::move (source)),
      identity (++lastIdentity)
{
}

int ReadAheadFile::read (char* dest, int numBytes, juce::int64 position)
{
    thread_local Buffer buffer;
    int done = 0;

    while (done < numBytes)
    {
        const auto next = position + done;

        if (buffer.owner != identity || ! buffer.held.contains (next))
        {
            const auto count = file->setPosition (next) ? file->read (buffer.bytes.data(), readAheadBytes) : 0;
            buffer.owner = identity;
            // An empty range, at the end of the file or after a failed seek, ends the loop below.
            buffer.held = { next, next + count };

            if (buffer.held.isEmpty())
                break;
        }

        const auto count = static_cast<int> (std::min<juce::int64> (numBytes - done, buffer.held.getEnd() - next));
        std::copy_n (buffer.bytes.begin() + (next - buffer.held.getStart()), count, dest + done);
        done += count;
    }

    return done;
}
} // namespace bv
