#include "selftest/Groups.h"

#include "operations/Mastering.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

namespace bv::selftest
{
namespace
{
constexpr double voiceHz = 140.0, rumbleHz = 35.0;
constexpr double smallestAmplitude = 1.0e-12;

/** Eight seconds of a voice that speaks for 1.5 s in every 2.5, over a steady rumble and a faint hiss. */
Samples voiceOverRumble()
{
    Noise hiss (606);
    const auto voice = [] (double t) { return std::fmod (t, 2.5) < 1.5 ? harmonicsAt (voiceHz, t) : 0.0; };
    return byTime (samplesIn (8.0), [&] (double t)
                   { return 0.18 * voice (t) + 0.12 * sineAt (rumbleHz, t) + 0.0005 * hiss.nextDouble(); });
}

/** The take as it comes out of a master in a chapter of its own. */
std::optional<Samples> masterIntoBuffer (Report& report, const juce::File& take, const MasterSettings& settings,
                                         const juce::File& folder)
{
    Chapter chapter;
    juce::String error;

    if (appendTake (report, chapter, take) && masterRawWithin (chapter, folder, settings, 0, chapter.length(), error))
        return played (chapter);

    return std::nullopt;
}

double changeDb (SampleView before, SampleView after, double hz)
{
    constexpr double floorDb = -240.0;
    return gainDb (amplitudeAt (after, hz) / std::max (amplitudeAt (before, hz), smallestAmplitude), floorDb);
}

/** The rest of the chain acts on both masters, so what differs between them is the roll-off's doing. */
void checkOnlyTheRumbleGoes (Report& report, SampleView dark, SampleView lit)
{
    const auto voiceDb = changeDb (dark, lit, voiceHz);
    const auto rumbleDb = changeDb (dark, lit, rumbleHz) - voiceDb;
    report.check (rumbleDb < -8.0,
                  "the rumble is taken out from under the voice: {:.1f} dB at 35 Hz against the voice, on top of what "
                  "the de-noiser already took",
                  rumbleDb);
    report.check (std::abs (voiceDb) < 2.5, "and the voice is not: {:.2f} dB at 140 Hz", voiceDb);
}
} // namespace

void rollOffStage (Report& report)
{
    const ScratchFolder scratch ("bv-rolloff");
    const auto take = scratch / "take.wav";

    if (! writeTake (report, take, voiceOverRumble(), WavEncoding::float32))
        return;

    MasterSettings settings;
    const auto dark = masterIntoBuffer (report, take, settings, scratch / "a");
    const auto darkAgain = masterIntoBuffer (report, take, settings, scratch / "b");

    if (report.check (dark && darkAgain, "a chapter masters with the roll-off dark"))
    {
        const auto worst = largestDifference (*dark, *darkAgain);
        report.check (worst == 0.0f, "and the chain is deterministic, so a difference means something: {:.9f}", worst);
    }

    settings.rollOffOn = true;
    const auto lit = masterIntoBuffer (report, take, settings, scratch / "c");

    if (report.check (lit.has_value(), "and masters with it lit") && dark)
        checkOnlyTheRumbleGoes (report, *dark, *lit);
}
} // namespace bv::selftest
