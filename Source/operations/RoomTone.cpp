/*
 * Builds room tone out of short quiet grains of the chapter's own audio, and can lay it over a
 * range. Grains are collected first, then overlapped under a sine window, cleared of rumble and
 * turned down if they peak too high. Replacing a range renders that tone as a take and splices it
 * in. The random choices start from a fixed seed, so the same grains and length give the same
 * tone.
 */
#include "operations/RoomTone.h"

#include "operations/Failure.h"
#include "operations/Grains.h"
#include "operations/RenderedTake.h"

#include <span>

namespace bv
{
namespace
{
using juce::MathConstants;

/** Long grains before short ones, and near before far, since a room changes over a session. */
Grains findGrains (const SampleReader& audio, int64 around)
{
    // Both reaches must yield this many grains to be accepted, but the search of the whole chapter
    // is content with one. So the 0.25 s grains are tried only when the chapter has no grain of
    // 0.5 s at all.
    constexpr std::size_t enoughToVary = 8;

    for (const auto grainSeconds : { 0.5, 0.25 })
    {
        for (const auto reachSeconds : { 30.0, 150.0 })
        {
            const auto reach = static_cast<int64> (reachSeconds * audio.rate);

            if (auto near = collectGrains (audio, grainSeconds, around - reach, around + reach);
                near.audio.size() >= enoughToVary)
                return near;
        }

        if (auto anywhere = collectGrains (audio, grainSeconds, 0, audio.length); ! anywhere.audio.empty())
            return anywhere;
    }

    return {};
}

/** Its squares add up to one at half overlap, so uncorrelated grains keep a steady level. */
std::vector<float> sineWindow (double rate, int grainSamples)
{
    constexpr double longestSeconds = 0.25;
    constexpr int shortestSamples = 64;

    // At 48000 Hz a grain of 0.5 s has 24000 samples and the window 12000, which leaves room to
    // vary where in the grain a piece begins. A grain of 0.25 s is used whole.
    const auto size = std::max (shortestSamples, std::min (static_cast<int> (longestSeconds * rate), grainSamples));
    std::vector<float> window;
    window.reserve (static_cast<std::size_t> (size));

    for (int i = 0; i < size; ++i)
        window.push_back (static_cast<float> (std::sin ((i + 0.5) * MathConstants<double>::pi / size)));

    return window;
}

/** Fills the tone with windowed pieces of the grains, chosen and placed at random so that nothing loops. */
void overlapGrains (const Grains& grains, double rate, juce::AudioBuffer<float>& tone)
{
    constexpr int64 seed = 246132748;

    const auto numGrains = static_cast<int> (grains.audio.size());
    const auto grainSamples = grains.audio.front().getNumSamples();
    const auto window = sineWindow (rate, grainSamples);
    const auto windowSamples = static_cast<int> (window.size());
    const auto hop = windowSamples / 2;

    juce::Random random (seed);
    auto chosen = -1;
    tone.clear();

    // Starts half a window early, so that the first samples too lie under two windows. With a
    // window of 12000 the first piece is placed at -6000, and only its second half is added, from
    // sample 0 of the tone.
    for (int64 position = -hop; position < tone.getNumSamples(); position += hop)
    {
        // The same grain twice running could be heard as an echo.
        const auto drawn = random.nextInt (numGrains);
        // With a single grain this comes back to the same one, as (0 + 1) % 1 is 0.
        chosen = drawn == chosen ? (drawn + 1) % numGrains : drawn;

        const auto& grain = grains.audio[static_cast<std::size_t> (chosen)];
        // Drawn once for all channels, which keeps them aligned with each other.
        const auto offset = grainSamples > windowSamples ? random.nextInt (grainSamples - windowSamples + 1) : 0;
        const auto first = static_cast<int> (std::max<int64> (0, -position));
        // Cuts the piece off at the end of the tone: at position 18000 of 20000 only 2000 samples
        // of the window are used.
        const auto end = static_cast<int> (std::min<int64> (windowSamples, tone.getNumSamples() - position));

        for (int channel = 0; channel < tone.getNumChannels(); ++channel)
            juce::FloatVectorOperations::addWithMultiply (tone.getWritePointer (channel) + (position + first),
                                                          grain.getReadPointer (channel, offset + first),
                                                          window.data() + first, end - first);
    }
}

void removeRumble (juce::AudioBuffer<float>& tone, double rate)
{
    constexpr double cornerHz = 40.0;
    const auto pole = std::exp (-MathConstants<double>::twoPi * cornerHz / rate);

    for (int channel = 0; channel < tone.getNumChannels(); ++channel)
    {
        const std::span samples (tone.getWritePointer (channel), static_cast<std::size_t> (tone.getNumSamples()));

        // Starting on the first sample makes the tone begin at zero, with no step.
        double rumble = samples.front();

        for (auto& sample : samples)
        {
            // A one-pole low-pass follows what lies below the corner, and subtracting it leaves
            // the rest.
            rumble = (1.0 - pole) * sample + pole * rumble;
            sample = static_cast<float> (sample - rumble);
        }
    }
}

void keepPeakBelow (juce::AudioBuffer<float>& tone, float limit)
{
    // Only ever turns the tone down: a peak of 0.02 against a limit of 0.01 is halved. A limit of
    // zero is passed over, since it would mute the tone.
    if (const auto peak = tone.getMagnitude (0, tone.getNumSamples()); limit > 0.0f && peak > limit)
        tone.applyGain (limit / peak);
}
} // namespace

bool makeRoomTone (const Chapter& chapter, int64 length, juce::AudioBuffer<float>& out, int64 around)
{
    if (length <= 0)
        return false;

    const auto audio = readerFor (chapter);
    const auto grains = findGrains (audio, around);

    if (grains.audio.empty())
        return false;

    // `out` is first touched here, after every way to fail.
    out.setSize (audio.channels, static_cast<int> (std::min<int64> (length, std::numeric_limits<int>::max())));
    overlapGrains (grains, audio.rate, out);
    removeRumble (out, audio.rate);
    keepPeakBelow (out, static_cast<float> (grains.level));
    return true;
}

bool insertRoomTone (Chapter& chapter, const juce::File& folder, int64 from, int64 to, juce::String& error)
{
    const auto audio = readerFor (chapter);
    const auto range = audio.clamp (from, to);

    if (range.length() == 0)
        return fail (error, nothingSelectedSentence);

    juce::AudioBuffer<float> tone;

    // Grains are sought around the middle of the chapter, wherever the range lies. The range is
    // not empty here, so a failure means that no grain was found.
    if (! makeRoomTone (chapter, range.length(), tone, audio.length / 2))
        return fail (error, "This chapter is too short to find any room tone in.");

    const auto take = addRenderedTake (chapter, folder, tone, error, "room tone");

    if (take < 0)
        return false;

    layInRenderedTake (chapter, range, take, 0, tone.getNumSamples());
    return true;
}
} // namespace bv
