/*
 * Holds the levels fixed and varies only the sample rate, so a changed verdict can come from
 * nothing else. The level test, the rate test and the combined result are asked separately, to
 * show that good levels don't carry a wrong rate through.
 */
#include "selftest/Groups.h"

#include "operations/Acx.h"

namespace bv::selftest
{
namespace
{
AcxResult goodLevelsAt (double rate)
{
    return { .rmsDb = -20.0, .peakDb = -3.5, .floorDb = -65.0, .sampleRate = rate };
}

bool meetsAcx (const AcxResult& result)
{
    // Matches the verdict's full wording, so rewording that text fails these checks too.
    return acx::verdict (result) == "Meets ACX specifications";
}
} // namespace

void acxSampleRate (Report& report)
{
    const auto right = goodLevelsAt (44100.0);
    report.check (acx::levelsPass (right), "a chapter inside all three levels passes those three");
    report.check (acx::passes (right) && meetsAcx (right), "and at 44.1 kHz it passes outright");

    const auto wrong = goodLevelsAt (48000.0);
    report.check (acx::levelsPass (wrong), "the same chapter at 48 kHz still has the same levels");
    report.check (! acx::ratePasses (wrong), "but the rate is not one ACX takes");
    report.check (
        ! acx::passes (wrong) && ! meetsAcx (wrong),
        "so it does NOT pass -- which is the whole point of checking the rate, because every other lamp is green");

    // Together with the next check this brackets the tolerance: 0.1 Hz off must pass and 100 Hz
    // off must not.
    report.check (acx::ratePasses (goodLevelsAt (44099.9)), "44099.9 is 44.1 kHz with rounding, and passes");
    report.check (! acx::ratePasses (goodLevelsAt (44000.0)), "44000 is a different rate, and does not");
    report.check (! acx::ratePasses (goodLevelsAt (96000.0)), "nor does 96000, high as it is");
    report.check (acx::ratePasses (AcxResult()),
                  "an unmeasured result defaults to 44.1 rather than to a failure, so an empty chapter does not show a "
                  "red lamp for a rate nobody has set yet");
}
} // namespace bv::selftest
