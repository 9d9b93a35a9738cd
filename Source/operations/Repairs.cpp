/*
 * Repairs a stretch of a chapter by rendering a replacement and laying it in as a new take. The
 * shared path loads the stretch with context around it, lets a process change that copy in place,
 * fades its edges back to the original, writes the take and splices it in. The two repairs at the
 * end only choose the process and the amount of context. The chapter is only read until the whole
 * take has been written.
 */
#include "operations/Repairs.h"

#include "dsp/Engine.h"
#include "dsp/OnePoleHighPass.h"
#include "operations/Failure.h"
#include "operations/RenderWriter.h"
#include "operations/RenderedTake.h"
#include "operations/SampleReader.h"

#include <span>

namespace bv
{
namespace
{
/** A repair by this much or less is none. */
constexpr double negligibleAmount = 0.01;

std::span<float> samplesOf (juce::AudioBuffer<float>& audio, int channel)
{
    return { audio.getWritePointer (channel), static_cast<std::size_t> (audio.getNumSamples()) };
}

/** Fades the repair in from the untouched audio at the start of the stretch, and out again at its end. The two are
    nearly the same signal, so it is their amplitudes, not their powers, that must add up to one.
*/
void fadeEdges (juce::AudioBuffer<float>& repaired, int start, const SampleReader& original, SampleRange stretch)
{
    constexpr double edgeSeconds = 0.008;
    // Half the stretch at most, so that the two fades never overlap. At 48000 Hz the edge is 384
    // samples, but a stretch of 500 gets 250.
    const auto edge = static_cast<int> (std::min (original.samplesIn (edgeSeconds), stretch.length() / 2));

    if (edge < 2)
        return;

    const auto opening = original.load ({ stretch.start, stretch.start + edge });
    const auto closing = original.load ({ stretch.end - edge, stretch.end });

    for (int channel = 0; channel < repaired.getNumChannels(); ++channel)
    {
        auto* const first = repaired.getWritePointer (channel, start);
        auto* const last = first + stretch.length() - 1;

        for (int i = 0; i < edge; ++i)
        {
            const auto weight = (static_cast<float> (i) + 0.5f) / static_cast<float> (edge);
            first[i] = std::lerp (opening.getSample (channel, i), first[i], weight);
            // Runs inward from the last sample, so one weight serves both ends: at i = 0 it pairs
            // the last sample of `closing` with the last of the stretch.
            last[-i] = std::lerp (closing.getSample (channel, edge - 1 - i), last[-i], weight);
        }
    }
}

strip::Params denoiseAlone (double reductionDb)
{
    return { .declickOn = false,
             .denoiseOn = true,
             .denoiseDb = reductionDb,
             .levelerOn = false,
             .compOn = false,
             .postLevelerOn = false,
             .gateOn = false,
             .limiterOn = false };
}

void denoise (juce::AudioBuffer<float>& audio, double rate, double reductionDb)
{
    const auto channels = audio.getNumChannels();
    const auto engine = std::make_unique<strip::Engine>();
    engine->params = denoiseAlone (reductionDb);
    engine->measure = false;
    engine->prepare (rate, channels);
    engine->process (audio.getArrayOfWritePointers(), channels, audio.getNumSamples());

    // The end of the audio is still inside the engine. Silence pushes it out.
    juce::AudioBuffer<float> end (channels, engine->latency());
    end.clear();
    engine->process (end.getArrayOfWritePointers(), channels, end.getNumSamples());

    // Audio shorter than the latency comes out wholly in the last samples of `end`. Otherwise,
    // with 1000 samples and a latency of 300, samples 300 to 999 move to the front and the 300 of
    // `end` fill 700 to 999.
    const auto late = std::min (engine->latency(), audio.getNumSamples());

    for (int channel = 0; channel < channels; ++channel)
    {
        const auto samples = samplesOf (audio, channel);
        const auto gap = std::shift_left (samples.begin(), samples.end(), late);
        std::ranges::copy (samplesOf (end, channel).last (static_cast<std::size_t> (late)), gap);
    }
}

/** A stack of gentle high-passes, which ring less than one steep one would. */
void removeThump (juce::AudioBuffer<float>& audio, double rate, double amount)
{
    constexpr double lowestCornerHz = 60.0, highestCornerHz = 140.0;
    constexpr double mostExtraPasses = 3.0;

    const auto cornerHz = std::lerp (lowestCornerHz, highestCornerHz, amount);
    const auto coefficient = std::exp (-juce::MathConstants<double>::twoPi * cornerHz / rate);
    // An amount of 0.5 gives a corner of 100 Hz and, as 1.5 rounds to 2, 3 passes. An amount of 1
    // gives 140 Hz and 4 passes.
    const auto passes = 1 + std::lround (mostExtraPasses * amount);

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const auto samples = samplesOf (audio, channel);

        for (int pass = 0; pass < passes; ++pass)
        {
            // Each pass needs a fresh filter, seeded with the first sample as the previous pass
            // left it, so that an offset at the start is not taken for a jump from zero.
            strip::OnePoleHighPass filter { .coefficient = coefficient, .previousInput = samples.front() };

            for (auto& sample : samples)
                sample = static_cast<float> (filter.process (sample));
        }
    }
}
} // namespace

bool renderRange (Chapter& chapter, const juce::File& folder, int64 from, int64 to, double contextSeconds,
                  const RangeProcess& process, juce::String& error)
{
    const auto audio = readerFor (chapter);
    const auto stretch = audio.clamp (from, to);
    const auto contextSamples = static_cast<int64> (contextSeconds * audio.rate);
    const auto context = audio.clamp (stretch.start - contextSamples, stretch.end + contextSamples);

    if (stretch.length() == 0)
        return fail (error, nothingSelectedSentence);

    // Buffers count samples in int, so this has to come before the casts below and before load().
    if (context.length() > std::numeric_limits<int>::max())
        return fail (error, "That selection is too long to repair.");

    const auto start = static_cast<int> (stretch.start - context.start);
    const auto count = static_cast<int> (stretch.length());

    auto repaired = audio.load (context);
    process (repaired, start, count);
    fadeEdges (repaired, start, audio, stretch);

    const auto kept = withFadeRoom (audio, stretch);
    RenderWriter writer (chapter, folder, audio.channels, { "edit", "edit" });

    // The take holds original audio, the repaired stretch, then original audio again. The first
    // step that fails skips the rest. The processed context is not written.
    const auto written = writer.openedOk (error) && writer.writeChapter (audio, { kept.start, stretch.start }, error)
                         && writer.write (repaired, start, count, error)
                         && writer.writeChapter (audio, { stretch.end, kept.end }, error);
    const auto take = written ? writer.addToChapter (error) : -1;

    if (take < 0)
        return false;

    // Skips the fade room at the front of the take: with the stretch at 10000 and `kept` from
    // 9500, the segment starts at 500. As many samples go in as come out.
    layInRenderedTake (chapter, stretch, take, stretch.start - kept.start, count);
    return true;
}

bool denoiseRange (Chapter& chapter, const juce::File& folder, int64 from, int64 to, double reductionDb,
                   juce::String& error)
{
    // The denoiser learns the room from what lies around the stretch.
    constexpr double contextSeconds = 1.5;

    const auto process = [rate = readerFor (chapter).rate, reductionDb] (juce::AudioBuffer<float>& audio, int, int)
    { denoise (audio, rate, reductionDb); };

    return reductionDb <= negligibleAmount || renderRange (chapter, folder, from, to, contextSeconds, process, error);
}

bool deplosiveRange (Chapter& chapter, const juce::File& folder, int64 from, int64 to, double amount,
                     juce::String& error)
{
    // Long enough for the filters to settle before the stretch.
    constexpr double contextSeconds = 0.25;

    const auto process = [rate = readerFor (chapter).rate, amount] (juce::AudioBuffer<float>& audio, int, int)
    { removeThump (audio, rate, std::min (amount, 1.0)); };

    // A negligible amount succeeds before the selection is looked at, so even an empty one passes.
    // This check and the cap at 1 above hold removeThump() to its range of corners.
    return amount <= negligibleAmount || renderRange (chapter, folder, from, to, contextSeconds, process, error);
}
} // namespace bv
