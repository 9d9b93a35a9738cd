#include "selftest/Groups.h"

#include "operations/InputLevel.h"
#include "operations/Mastering.h"
#include "recorder/PreviewChain.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// What the narrator hears through the live chain while proofing has to be what the master will hold.

#include <ctime>

namespace bv::selftest
{
namespace
{
/** 75 seconds of noise in syllables and phrases, with room tone between the phrases. */
Samples speechLikeNoise()
{
    Noise noise (99);
    const auto level = [] (double t) { return sineAt (0.18, t) > -0.35 ? 0.035 : 0.0007; };
    return byTime (samplesIn (75.0),
                   [&] (double t) { return noise.nextDouble() * (0.5 + 0.5 * sineAt (3.7, t)) * level (t); });
}

/** A preview chain set up as the mastering panel sets it up. */
class Preview
{
public:
    Preview (const strip::Params& params, const InputLevel& input)
    {
        chain.prepare (fixtureRate, 1);
        chain.switchOn();
        chain.setParams (params);

        if (input.dynamic)
            chain.seed (input.levelDb, input.floorDb);

        chain.requestReset();
    }

    void warmUp (SampleView audio)
    {
        juce::AudioBuffer<float> buffer (1, static_cast<int> (audio.size()));
        buffer.copyFrom (0, 0, audio.data(), buffer.getNumSamples());
        chain.warmUp (buffer);
    }

    /** What comes out, lined up with what went in, and so shorter by the chain's latency. */
    Samples play (SampleView audio)
    {
        constexpr std::size_t blockSize = 512;
        Samples heard (audio.begin(), audio.end());

        for (std::size_t start = 0; start < heard.size(); start += blockSize)
        {
            auto* block = heard.data() + start;
            chain.process (&block, 1, static_cast<int> (std::min (blockSize, heard.size() - start)));
        }

        const auto linedUp = slice (heard, chain.latency(), std::ssize (heard));
        return { linedUp.begin(), linedUp.end() };
    }

private:
    PreviewChain chain;
};

struct PreviewMatch
{
    float worst = 0.0f;        ///< The largest difference in any sample.
    double levelDb = 0.0;      ///< The level of what was heard against that of what was expected.
    double differenceDb = 0.0; ///< The level of their difference against that of what was expected.
};

PreviewMatch compare (SampleView heard, SampleView expectedFromTheSamePlace)
{
    // Hearing nothing at all must not pass for a perfect match.
    if (heard.empty() || heard.size() > expectedFromTheSamePlace.size())
        return { .worst = INFINITY, .levelDb = INFINITY, .differenceDb = INFINITY };

    const auto levelDb = [] (SampleView audio) { return std::max (rmsDb (audio), -120.0); };
    const auto expected = expectedFromTheSamePlace.first (heard.size());
    const auto difference = bySample (static_cast<int> (heard.size()), [&] (int i) { return expected[i] - heard[i]; });
    return { peakOf (difference), levelDb (heard) - levelDb (expected), levelDb (difference) - levelDb (expected) };
}

/** A voice before and after mastering, with what the chain was told about it. */
struct MasteredVoice
{
    Samples raw, mastered;
    strip::Params params;
    InputLevel input;
};

PreviewMatch previewAgainstFile (const MasteredVoice& voice, double startSeconds, double warmUpSeconds)
{
    const auto start = samplesIn (startSeconds), warmUpLength = samplesIn (warmUpSeconds);
    const auto fromTheStart = [=] (SampleView audio) { return slice (audio, start, std::ssize (audio)); };
    Preview preview (voice.params, voice.input);

    if (warmUpLength > 0)
        preview.warmUp (slice (voice.raw, start - warmUpLength, warmUpLength));

    return compare (preview.play (fromTheStart (voice.raw)), fromTheStart (voice.mastered));
}

void checkThePreviewIsTheFile (Report& report, const MasteredVoice& voice)
{
    report.check (previewAgainstFile (voice, 0.0, 0.0).worst == 0.0f,
                  "played from the start, the preview is the file, sample for sample");

    const auto cold = previewAgainstFile (voice, 50.0, 0.0);
    const auto warm = previewAgainstFile (voice, 50.0, 30.0);
    const auto gainedDb = cold.differenceDb - warm.differenceDb;
    report.check (gainedDb > 15.0,
                  "the warm-up is still worth having: it puts the difference {:.1f} dB further down than a cold start",
                  gainedDb);
    report.check (warm.differenceDb < -30.0, "after a warm-up it is {:.1f} dB under, which is below the room tone",
                  -warm.differenceDb);
    report.check (std::abs (warm.levelDb) < 0.25, "and the level matches the file to {:.2f} dB",
                  std::abs (warm.levelDb));
}

void checkRawIsUntouched (Report& report, const MasteredVoice& voice)
{
    auto params = voice.params;
    params.raw = true;

    const auto match = compare (Preview (params, voice.input).play (slice (voice.raw, 0, samplesIn (5.0))), voice.raw);
    report.check (match.worst < 1.0e-6, "Raw passes the audio through untouched (worst {:.8f})", match.worst);
    report.check (std::abs (match.levelDb) < 0.01,
                  "and at the level it came in at, so the A/B is a fair one ({:.3f} dB)", match.levelDb);
}

void checkTheWarmUpIsQuick (Report& report, const MasteredVoice& voice)
{
    Preview preview (voice.params, voice.input);

    // Processor time, so that whatever else the machine is doing does not count against it.
    const auto start = std::clock();
    preview.warmUp (slice (voice.raw, 0, samplesIn (30.0)));
    const auto costMs = 1000.0 * static_cast<double> (std::clock() - start) / CLOCKS_PER_SEC;
    report.check (costMs < 2000.0, "and the warm-up itself costs {} ms on this machine", costMs);
}
} // namespace

void previewMatchesTheFile (Report& report)
{
    const ScratchFolder scratch ("bv-preview");
    Chapter chapter;

    if (! appendTake (report, chapter, scratch / "speech.wav", speechLikeNoise(), WavEncoding::float32))
        return;

    const MasterSettings settings;
    const auto input = measureInputLevel (chapter, 0, chapter.length());
    auto raw = played (chapter);

    AcxResult result;
    juce::String error;
    const auto mastered = masterChapter (chapter, scratch.folder, settings, result, error);

    if (! report.check (mastered, "the chapter masters: {}", yesOr (mastered, error)))
        return;

    const MasteredVoice voice { std::move (raw), played (chapter), paramsFor (settings), input };
    checkThePreviewIsTheFile (report, voice);
    checkRawIsUntouched (report, voice);
    checkTheWarmUpIsQuick (report, voice);
}
} // namespace bv::selftest
