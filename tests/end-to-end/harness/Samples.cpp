/*
 * Loads audio files into plain vectors of samples and looks for one run of samples inside another,
 * so that a test can ask where a recording ended up.
 */
#include "end-to-end/harness/Samples.h"

#include "support/TestAudio.h"

#include <algorithm>

namespace bv::test
{
Samples samplesOf (const juce::File& file)
{
    const auto audio = readAudio (file);
    return { audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples() };
}

bool contains (std::span<const float> whole, std::span<const float> part)
{
    return positionOf (whole, part).has_value();
}

std::optional<juce::int64> positionOf (std::span<const float> whole, std::span<const float> part)
{
    // About 1.2e-7, one step of a 24-bit sample at full scale 1.0.
    constexpr auto stepOf24Bits = 1.0f / (1 << 23);
    const auto same = [] (float a, float b) { return std::abs (a - b) <= stepOf24Bits; };

    // An empty `part` gives an empty match, which counts here as not found.
    if (const auto found = std::ranges::search (whole, part, same); ! found.empty())
        return found.begin() - whole.begin();

    return std::nullopt;
}

Samples withoutSilence (Samples samples)
{
    std::erase (samples, 0.0f);
    return samples;
}
} // namespace bv::test
