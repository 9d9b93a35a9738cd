/*
 * Converts generated tones, noise and constant levels between sample rates and reports whether
 * length, level and waveform survive. Two helpers wrap the converters so that a check passes
 * samples in and gets samples back: one converts the whole input in a single call, the other feeds
 * it through in blocks, and the first check holds their results against each other. The remaining
 * checks use the single-call converter alone. They compare it with something it had no part in,
 * such as the same tone generated directly at the target rate, or a length worked out by
 * arithmetic.
 */
#include "selftest/Groups.h"

#include "dsp/StreamResampler.h"
#include "selftest/fixtures/Measures.h"

// The sample-rate converters, which lie under the device edge and under every export.

namespace bv::selftest
{
namespace
{
constexpr double toneLevel = 0.5;

/** The input counts as silence before its start and after its end. */
Samples convertOffline (const Resampler& converter, SampleView input)
{
    // process is given no count of its own, so the size set here is what asks for the whole
    // conversion.
    Samples output (static_cast<std::size_t> (converter.outputLength (std::ssize (input))));
    converter.process (input, 0, 0, output);
    return output;
}

Samples convertStreaming (double fromRate, double toRate, Samples input)
{
    constexpr int blockSize = 512;

    auto* channel = input.data();
    // The buffer refers to the samples of input instead of copying them. Taking input by value
    // gives the writable pointer that this needs, and keeps the samples alive until the function
    // returns.
    const juce::AudioBuffer<float> source (&channel, 1, static_cast<int> (input.size()));
    StreamResampler stream (fromRate, toRate, 1);
    juce::AudioBuffer<float> block (1, stream.maxOutputFor (blockSize));

    Samples output;
    // One block is reused for the pushes and for finish, so its samples have to be copied out
    // before the next call writes over them. Only the first length samples belong to the current
    // call.
    const auto collect = [&] (int length)
    { output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + length); };

    // A push names a full 512 samples, so the input should be a multiple of that: the 8192 samples
    // used below are exactly 16 blocks.
    for (int start = 0; start < source.getNumSamples(); start += blockSize)
        collect (stream.push (source, start, blockSize, block));

    // This must follow the last push: it brings out the end of the signal, which the stream could
    // not complete while more input might still come.
    collect (stream.finish (block));
    return output;
}

/** Without the ends, where the filter rings on the signal's sudden start and stop. */
SampleView settled (SampleView samples, int margin = 400)
{
    // The margin comes off both ends, so the samples must number more than twice the margin. Half
    // a second at 44.1 kHz is 22050 samples, of which 21250 remain.
    return slice (samples, margin, std::ssize (samples) - 2 * margin);
}

Samples halfSecondTone (double hz, double rate)
{
    return sine (samplesIn (0.5, rate), hz, toneLevel, rate);
}

void streamingMatchesOffline (Report& report)
{
    const auto source = sine (8192, 950.0, 0.9, 48000.0);
    const auto offline = convertOffline (Resampler (48000.0, 44100.0), source);
    const auto streamed = convertStreaming (48000.0, 44100.0, source);
    // Streaming may come out up to two samples short, and a longer result passes.
    report.check (streamed.size() + 2 >= offline.size(),
                  "streaming produces the same number of samples as offline: {} against {}", streamed.size(),
                  offline.size());

    // The lengths may differ a little, so only the stretch that both results have is compared;
    // otherwise the shorter one would be read past its end.
    Samples differences (std::min (streamed.size(), offline.size()));
    std::transform (offline.begin(), offline.begin() + std::ssize (differences), streamed.begin(), differences.begin(),
                    [] (float a, float b) { return std::abs (a - b); });

    const auto worst = peakOf (differences);
    report.check (worst < 1.0e-6f,
                  "and the same samples, including the tail past the end of the input, where the buffer's leftovers "
                  "used to be read instead of silence: worst difference {} at sample {} of {}",
                  worst, std::ranges::max_element (differences) - differences.begin(), offline.size());
}

void equalRates (Report& report)
{
    const Resampler converter (44100.0, 44100.0);
    // Equal rates need no filter, hence the empty table. This is what makes the exact comparison
    // below possible, where a filtered signal could only be compared within a tolerance.
    report.check (converter.step == 1.0 && converter.halfTaps == 0 && converter.table.empty(),
                  "44.1 to 44.1 is recognised as nothing to do");

    Noise noise (1234);
    // Noise differs from sample to sample, so a shift by one place or a slight rounding would
    // show, as it might not in a constant level.
    const auto input = bySample (4096, [&] (int) { return noise.nextFloat(); });
    report.check (convertOffline (converter, input) == input, "and the audio comes through bit for bit unchanged");
    report.check (converter.outputLength (123456) == 123456, "with the length untouched");
}

void toneThrough (Report& report, double fromRate, double toRate, double hz)
{
    const auto converted = convertOffline (Resampler (fromRate, toRate), halfSecondTone (hz, fromRate));

    // The peak over the original level gives the gain. A limit of 0.02 dB lets the peak of a 0.5
    // tone lie between about 0.4988 and 0.5012.
    const auto levelDb = gainDb (peakOf (settled (converted)) / toneLevel);
    report.check (std::abs (levelDb) <= 0.02, "{} Hz through {} to {}: level {:.3f} dB", hz, fromRate, toRate, levelDb);

    // The level alone would miss a delay. At 1 kHz and 44.1 kHz a wave of this level moves by up
    // to 0.07 from one sample to the next, so a shift of even a hundredth of a sample exceeds the
    // limit of 0.0005.
    const auto worst = largestDifference (settled (converted), settled (halfSecondTone (hz, toRate)));
    report.check (worst <= 0.0005f, "   and it is the same wave, not just the same pitch: worst sample off by {:.6f}",
                  worst);
}

void exactLengths (Report& report)
{
    // The ratio of these rates has no exact binary form, so over 2880000 input samples a careless
    // rounding could give one sample more or less than 2646000.
    report.check (Resampler (48000.0, 44100.0).outputLength (60 * 48000) == 60 * 44100,
                  "a minute at 48 kHz is exactly a minute at 44.1");
    report.check (Resampler (44100.0, 48000.0).outputLength (60 * 44100) == 60 * 48000,
                  "and the same the other way round");
}

void nothingIsMadeUp (Report& report)
{
    // 30 kHz fits in a 96 kHz signal but lies above 22.05 kHz, half the target rate. Unfiltered it
    // would reappear at 44.1 - 30 = 14.1 kHz, so nearly nothing may be left of it.
    const auto alias = convertOffline (Resampler (96000.0, 44100.0), halfSecondTone (30000.0, 96000.0));
    const auto aliasDb = gainDb (peakOf (settled (alias)) / toneLevel);
    report.check (aliasDb < -70.0, "a 30 kHz tone does not fold back into the chapter as a 14 kHz whistle: {:.1f} dB",
                  aliasDb);

    const Resampler converter (48000.0, 44100.0);
    const auto steadyThrough = [&] (float level, int length)
    {
        // The input is twice as long as the output, although 48 to 44.1 uses only about 1.09 input
        // samples for each one written. The end of the output therefore stays clear of the silence
        // after the input.
        auto output = constant (length, 1.0f); // So that a sample left unwritten shows.
        converter.process (constant (2 * length, level), 0, 0, output);
        return output;
    };

    report.check (peakOf (steadyThrough (0.0f, 2000)) == 0.0f, "silence stays silent");

    // 3000 samples less a margin of 200 at each end leave the 2600 of the expected level.
    const auto worst = largestDifference (settled (steadyThrough (0.25f, 3000), 200), constant (2600, 0.25f));
    report.check (worst < 1.0e-5f, "a steady level stays steady at every sub-sample position: off by at most {:.8f}",
                  worst);
}
} // namespace

void resampling (Report& report)
{
    streamingMatchesOffline (report);
    equalRates (report);
    toneThrough (report, 48000.0, 44100.0, 1000.0);
    toneThrough (report, 48000.0, 44100.0, 10000.0);
    toneThrough (report, 96000.0, 44100.0, 1000.0);
    toneThrough (report, 44100.0, 48000.0, 1000.0);
    exactLengths (report);
    nothingIsMadeUp (report);
}
} // namespace bv::selftest
