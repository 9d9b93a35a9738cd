/*
 * Builds a synthetic voice and runs it through the mastering engine with the de-esser off, on,
 * soloed and mistuned, then compares band energies inside the esses. runChain() records the
 * engine's latency with its output, so that a dry and a wet run can be measured at the same place
 * in the voice. The same voice is then written to a file and loaded into a chapter to see whether
 * findSibilantHz() locates the esses, with a pair of plain tones as the case where it must find
 * none.
 */
#include "selftest/Groups.h"

#include "dsp/Engine.h"
#include "dsp/FFT.h"
#include "dsp/MasterSettings.h"
#include "operations/Sibilance.h"
#include "platform/AudioReaders.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

#include <bit>

// The de-esser and the finder of its frequency, on a voice whose esses are known: every second of it is a vowel, an
// ess and a pause.

namespace bv::selftest
{
namespace
{
constexpr int voiceLength = samplesIn (45.0);
constexpr double vowelSeconds = 0.7;
constexpr double essSeconds = 0.12;

struct Band
{
    double fromHz, toHz;
};

constexpr Band essBand { 5000.0, 9000.0 };
constexpr Band bodyBand { 300.0, 3000.0 };

/** One period of 120 Hz is 367.5 samples, so the vowel repeats itself every 735. */
Samples vowelCycle()
{
    return byTime (735,
                   [] (double t)
                   {
                       // The highest of the 40 partials is 4800 Hz, just under the ess band, so
                       // energy measured there comes from the hiss and not the vowel. The term 0.7
                       // * k staggers the phases of the partials.
                       double sum = 0.0;

                       for (int k = 1; k <= 40; ++k)
                           sum += 0.352 / (k * k) * std::sin (0.7 * k + twoPi * 120.0 * k * t);

                       return sum;
                   });
}

Samples voiceWithEsses()
{
    constexpr double vowelFadeSeconds = 0.025;

    const auto vowel = vowelCycle();
    Noise noise (24601);
    juce::SingleThreadedIIRFilter highPass, lowPass;
    highPass.setCoefficients (juce::IIRCoefficients::makeHighPass (fixtureRate, essBand.fromHz));
    lowPass.setCoefficients (juce::IIRCoefficients::makeLowPass (fixtureRate, essBand.toHz));

    // Keeps state between calls, in the noise source and both filters, so it must be called once
    // for each sample and in order.
    const auto speechAt = [&] (int i)
    {
        // The place within the current second: vowel up to 0.7, ess up to 0.82, then silence.
        const auto t = std::fmod (i / fixtureRate, 1.0);

        // A straight fade over 25 ms at both ends: 0.0125 s in, the gain is 0.5. A hard edge would
        // click and spread energy into the ess band.
        if (t < vowelSeconds)
            return std::min (1.0, std::min (t, vowelSeconds - t) / vowelFadeSeconds)
                   * vowel[static_cast<std::size_t> (i) % vowel.size()];

        if (t >= vowelSeconds + essSeconds)
            return 0.0;

        const auto hiss = lowPass.processSingleSampleRaw (highPass.processSingleSampleRaw (noise.nextFloat()));
        // Half a sine period lasts exactly one ess, so the hiss swells from nothing to its peak at
        // 0.06 s and dies away again without a step.
        return 0.9 * sineAt (0.5 / essSeconds, t - vowelSeconds) * hiss;
    };

    return bySample (voiceLength,
                     [&] (int i)
                     {
                         // A separate statement, because both this call and the line below draw
                         // from the same noise source. In one expression the order of the draws
                         // would be up to the compiler, and the voice with it.
                         const auto speech = speechAt (i);
                         return speech + 0.0008 * noise.nextDouble();
                     });
}

/** The energy of a band in a stretch, under a Hann window as long as the transform. */
double bandDb (SampleView stretch, Band band)
{
    // The transform needs a power of two: an 80 ms ess of 3528 samples goes into 4096 bins, and
    // those past its end stay zero.
    const auto size = std::bit_ceil (std::max<std::size_t> (stretch.size(), 16));
    std::vector<std::complex<double>> bins (size);

    for (std::size_t i = 0; i < stretch.size(); ++i)
        bins[i] =
            stretch[i] * (0.5 - 0.5 * std::cos (twoPi * static_cast<double> (i) / static_cast<double> (size - 1)));

    strip::FFT fft;
    fft.init (static_cast<int> (size));
    fft.run (bins.data(), false);

    // Keeps the logarithm finite when a band holds nothing; silence reads as -300 dB.
    double energy = 1.0e-30;

    // The input is real, so the upper half of the bins mirrors the lower and is left out. A band
    // includes its lower edge but not its upper one.
    for (std::size_t k = 0; k <= size / 2; ++k)
        if (const auto hz = static_cast<double> (k) * fixtureRate / static_cast<double> (size);
            hz >= band.fromHz && hz < band.toHz)
            energy += std::norm (bins[k]);

    return 10.0 * std::log10 (energy);
}

/** A voice as it came out of the chain. */
struct Processed
{
    /** The middle of the ess in one second of the voice. */
    SampleView ess (int second) const { return slice (samples, samplesIn (second + 0.72) + latency, samplesIn (0.08)); }

    // Runs late by latency samples. ess() adds that back and takes 0.72 to 0.80 of the second,
    // leaving out 20 ms at each end of the ess, where it fades.
    Samples samples;
    int latency = 0;
};

Processed runChain (const Samples& voice, const strip::Params& params)
{
    constexpr int blockSize = 512;

    strip::Engine engine;
    engine.prepare (fixtureRate, 1);
    engine.params = params;
    engine.updateCoefficients();
    engine.measure = false;

    // Copies the voice, which the loop then overwrites in place, and asks for the latency only
    // once the parameters have been applied. With an empty voice the loop does not run, which is
    // how offAndFree() gets the latency alone.
    Processed result { voice, engine.latency() };
    const auto length = static_cast<int> (voice.size());

    for (int start = 0; start < length; start += blockSize)
    {
        auto* block = result.samples.data() + start;
        // The last block may be short: 45 s is 1,984,500 samples, which leaves 500 for it.
        engine.process (&block, 1, std::min (blockSize, length - start));
    }

    return result;
}

// Averages the change in dB, wet minus dry, so a reduction is negative. Both end seconds count: 3
// to 9 is seven esses. The band is always measured during the ess, even when it is the body band.
double meanChangeDb (const Processed& dry, const Processed& wet, Band band, int firstSecond, int lastSecond)
{
    double sum = 0.0;

    for (int second = firstSecond; second <= lastSecond; ++second)
        sum += bandDb (wet.ess (second), band) - bandDb (dry.ess (second), band);

    return sum / (lastSecond - firstSecond + 1);
}

void offAndFree (Report& report)
{
    report.check (! strip::Params().deessOn && ! MasterSettings().deessOn,
                  "the de-esser is the one stage that starts switched off");

    const auto off = runChain ({}, {}).latency;
    const auto on = runChain ({}, { .deessOn = true }).latency;
    const auto soloed = runChain ({}, { .deessSolo = true }).latency;
    report.check (on == off && soloed == off, "and costs no latency, on ({}), off ({}) or soloed ({})", on, off,
                  soloed);
}

void takingTheEssesDown (Report& report, const Samples& voice)
{
    // Volume is on here and in the dry run alike, so the de-esser is the only setting that differs
    // between them.
    const auto deEssedAt = [&] (double hz)
    { return runChain (voice, { .deessOn = true, .deessHz = hz, .deessAmt = 8.0, .volumeOn = true }); };

    const auto dry = runChain (voice, { .volumeOn = true });
    const auto wet = deEssedAt (6500.0);

    // The chain works in place, so only a longer delay could cost samples at the end.
    report.check (! dry.samples.empty() && wet.samples.size() == dry.samples.size() && wet.latency == dry.latency,
                  "switched on, the chain still returns the same number of samples");

    const auto earlyDb = meanChangeDb (dry, wet, essBand, 3, 9);
    const auto bodyDb = meanChangeDb (dry, wet, bodyBand, 3, 41);
    const auto lateDb = meanChangeDb (dry, wet, essBand, 32, 41);
    report.check (earlyDb < -3.0, "an ess comes down by {:.1f} dB where 8 was asked for", -earlyDb);
    report.check (isWithin (bodyDb, 0.0, 1.0),
                  "while the voice under it moves by {:.2f} dB, so the whole voice is not ducking with it", bodyDb);
    report.check (lateDb < -3.0 && isWithin (lateDb, earlyDb, 2.5),
                  "and it is still working forty-five seconds in ({:.1f} dB, against {:.1f} at the start)", -lateDb,
                  -earlyDb);

    const auto solo = runChain (voice, { .deessHz = 6500.0, .deessSolo = true, .volumeOn = true });
    // Both bands come from the same stretch of the same output, so its overall level cancels out.
    const auto aboveDb = bandDb (solo.ess (5), essBand) - bandDb (solo.ess (5), bodyBand);
    report.check (aboveDb > 20.0, "soloed, the detector's band is {} dB above the body of the voice",
                  std::lround (aboveDb));

    const auto tooHighDb = meanChangeDb (dry, deEssedAt (10000.0), essBand, 3, 20);
    // Less reduction is a higher number: if the well-tuned run gave -5 dB, this one would have to
    // stay above -3.5.
    report.check (tooHighDb > earlyDb + 1.5,
                  "set an octave too high it does much less ({:.1f} dB), so the setting is worth having", -tooHighDb);
}

// No value means that the scan could not be run; 0 is a real answer and means that no esses were
// found.
std::optional<double> sibilantHzOf (Report& report, const juce::File& file, const Samples& voice)
{
    if (! report.require (writeWav (file, voice, WavEncoding::pcm24), "a voice could be written for the sibilance scan")
        || ! report.require (openAudioFile (file) != nullptr, "the written voice reads back for the sibilance scan"))
        return std::nullopt;

    Chapter chapter;
    appendTake (report, chapter, file, Pyramid::built);
    return findSibilantHz (chapter);
}

void findingTheEsses (Report& report, const Samples& voice)
{
    const ScratchFolder scratch ("bv-sibilance");
    const auto hz = sibilantHzOf (report, scratch / "voice.wav", voice);

    if (! hz)
        return;

    report.check (*hz > 0.0, "the chapter can be asked where the esses are");
    report.check (*hz >= 3500.0 && *hz <= 7000.0, "and it finds them at {} Hz, under a 5-9 kHz band",
                  std::lround (*hz));

    const auto flat = byTime (voiceLength, [] (double t) { return 0.3 * sineAt (220.0, t) + 0.1 * sineAt (440.0, t); });

    if (const auto flatHz = sibilantHzOf (report, scratch / "flat.wav", flat))
        report.check (*flatHz == 0.0, "and on a voice with no esses in it, it says so instead of guessing");
}
} // namespace

void deEsser (Report& report)
{
    const auto voice = voiceWithEsses();
    offAndFree (report);
    takingTheEssesDown (report, voice);
    findingTheEsses (report, voice);
}
} // namespace bv::selftest
