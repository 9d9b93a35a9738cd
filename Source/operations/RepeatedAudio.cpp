/*
 * Estimates how much of a recording is an exact copy of the audio one period before it. Probes of
 * 13 periods are spread evenly from the start of the file to its end. In each, the samples in long
 * enough runs of equality are counted, and their total is divided by the number compared.
 * Near-silent probes are left out of both sums.
 */
#include "operations/RepeatedAudio.h"

#include "operations/Levels.h"
#include "platform/AudioReaders.h"

namespace bv
{
namespace
{
constexpr int shortestPeriod = 16;
constexpr int longestPeriod = 8192;
constexpr int numProbes = 200;
constexpr int periodsPerProbe = 13;
constexpr double silentBelowRms = 1.0e-5;

/** How many of a probe's samples lie in a run, a period long or more, that equals the audio one period earlier. */
int countRepeatedSamples (const juce::AudioBuffer<float>& probe, int period)
{
    const auto* left = probe.getReadPointer (0);
    const auto* right = probe.getReadPointer (probe.getNumChannels() - 1);
    int repeated = 0;
    int run = 0;

    for (int i = period; i < probe.getNumSamples(); ++i)
    {
        // With a period of 512, a run of 511 adds nothing, the 512th sample adds 512, and each one
        // after it adds 1.
        run = left[i] == left[i - period] && right[i] == right[i - period] ? run + 1 : 0;

        // A run counts in full from the moment that it is long enough.
        if (run >= period)
            repeated += run == period ? period : 1;
    }

    return repeated;
}

double repeatedFractionOf (const SampleReader& audio, int period)
{
    const auto probeSamples = periodsPerProbe * period;
    const auto lastStart = audio.length - probeSamples;

    // A file shorter than one probe answers 0 without an error.
    if (lastStart < 0)
        return 0.0;

    juce::AudioBuffer<float> probe (audio.channels, probeSamples);
    double repeated = 0.0;
    double compared = 0.0;

    for (int i = 0; i < numProbes; ++i)
    {
        audio.read (probe, i * lastStart / (numProbes - 1));

        // Digital silence equals itself at any distance, and would count as repeated.
        if (std::sqrt (powerOf (probe, 0, probeSamples)) >= silentBelowRms)
        {
            repeated += countRepeatedSamples (probe, period);
            compared += probeSamples - period;
        }
    }

    return compared > 0.0 ? repeated / compared : 0.0;
}
} // namespace

double repeatedAudioFraction (const juce::File& file, int period, juce::String& error)
{
    if (period < shortestPeriod || period > longestPeriod)
    {
        error = "Not a plausible device period.";
        return 0.0;
    }

    if (const auto reader = openAudioFile (file))
        return repeatedFractionOf (readerFor (*reader), period);

    error = "Could not read " + file.getFileName() + ".";
    return 0.0;
}
} // namespace bv
