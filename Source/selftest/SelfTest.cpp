/*
 * Runs the groups of checks one after another from a fixed table and adds up what failed. Each
 * group is a plain function that writes its results to the one Report made for the run, so the
 * table alone decides what is run, in which order and under which heading. The closing line and
 * the return value both come from the failures member.
 */
#include "selftest/SelfTest.h"

#include "selftest/Groups.h"

namespace bv::selftest
{
namespace
{
// A row of the table. One that names only a function leaves the heading null, and its lines then
// follow on under whatever was printed before.
struct Group
{
    void (*run) (Report&);
    const char* heading = nullptr;
};

// The order here is the order of the output, not that of the folders in Groups.h. A new group has
// to be declared there and given a row here, or run() does not reach it. The rows before the
// de-esser have no headings, so a row with a heading put among them would appear to cover those
// that follow.
constexpr Group runOrder[] = {
    { editList },
    { peakPyramid },
    { wavReadBack },
    { pickupMastering },
    { rawRuns },
    { roomTone },
    { segmentGain },
    { previewMatchesTheFile },
    { exportedHeadAndTail },
    { denseExport },
    { cutPasteAndPauses },
    { deplosive },
    { keyMap },
    { chapterFile },
    { mp3Export },
    { deEsser, "de-esser" },
    { acxSampleRate, "the ACX check knows about the sample rate" },
    { volumeWheelCeiling, "the volume wheel's ceiling" },
    { playbackSpeed, "proof-listening speed" },
    { bufferSizes, "audio response, snapped to what the device offers" },
    { repeatedAudio, "catching repeated capture periods" },
    { resampling, "sample-rate conversion" },
    { auditFindings, "what the audit turned up" },
    { whereRenderedAudioGoes, "where rendered audio goes, and what it is called" },
    { theNoiseFloorMatchesAcxCheck, "the noise floor, as ACX Check measures it" },
    { aTakeFromOutsideTheFolder, "a take that is not in the session folder" },
    { silenceInAChapterFile, "silence is part of the work" },
    { monitoring, "monitoring stays out of the converter" },
    { anInterfaceAtAnotherRate, "an interface at one rate, a chapter at another" },
    { deviceEdgeRate, "the device edge follows the chapter's rate" },
    { panelsHaveAWayOut, "the right-click panel can be got out of" },
    { clickingAway, "clicking away from the right-click panel" },
    { theRightClickPanelIsOneTransaction, "the right-click panel is one transaction" },
    { abandonedPanelTimer, "the timer closes an abandoned panel by abandoning it" },
    { quitDialogAndTitle, "two-button questions do what was clicked; opening never renames" },
    { meterScale, "the meter: -100 to 0 dB with numbers, no flickering readout (read from the source, not run)" },
    { stoppedDevice, "a device that stops without saying so" },
    { spaceOverASelection, "space over a selection plays the selection" },
    { stuckDrag, "a drag that was never let go" },
    { goingAgain, "going again at the same place" },
    { oneUndoPerPress, "one press, one undo" },
    { rollOffStage, "the roll-off in the chain" },
    { peakCache, "the waveform pyramid is cached, and the cache is never wrong" },
    { edgeScrolling, "dragging off the edge of the window" },
    { roomToneHasNoFlutter, "room tone has no flutter in it" },
    { openingPause, "a chapter that opens on a pause" },
    { streamingGuard, "the guard for a chain that cannot read ahead" },
    { cleanHeadAndTail, "the head and tail of an exported file" },
    { exportFromWrongRate, "a 48 kHz chapter exported for ACX" },
    { selectionExport, "exporting a selection" },
    { recordingFromInputOne, "recording from input 1, on both sides" },
    { projectFiles, "saved projects, the close question and the two Opens" },
    { savingInPlace, "Save Project File, the Save button, and saving again in place" },
    { fixesOfNov12, "fixes from the review of 12 November" },
};
} // namespace
} // namespace bv::selftest

namespace bv
{
int SelfTest::run()
{
    selftest::Report report;
    report.print ("Quilo self-test\n");

    for (const auto& group : selftest::runOrder)
    {
        if (group.heading != nullptr)
            report.print (juce::String ("\n-- ") + group.heading);

        group.run (report);
    }

    // Added to the member rather than assigned, while the report is new for each call. A second
    // run() on the same object therefore answers the failures of both runs: 2 and then 1 gives 3.
    failures += report.failures();
    report.print (failures > 0 ? "\n" + juce::String (failures) + " FAILED" : "\nall passed");
    return failures;
}
} // namespace bv
