/*
 * Brings the buttons, readouts, menus and tooltips into line with the recorder, the chapter and
 * the running jobs. Each refresh takes one Situation and uses it for both the buttons and the
 * menus' change check, so the two judge by the same facts; the readouts ask the recorder and jobs
 * directly. Tooltips that name a key or the speed are set apart from this, in refreshTooltips,
 * except the record button's, which changes with the take.
 */
#include "window/MainComponent.h"

#include "ui/panels/ExportPanel.h"
#include "ui/panels/StripPanel.h"
#include "window/rules/BusyKeys.h"

namespace bv
{
namespace
{
juce::String speedNote (double speed)
{
    // An empty text means there is no proofing speed to report, so the note tells how to get one
    // instead. The strings go through fromUTF8 because they hold characters outside ASCII.
    if (const auto text = proofingSpeedText (speed); text.isNotEmpty())
        return juce::String::fromUTF8 ("  ·  proofing at ") + text
               + juce::String::fromUTF8 (", same pitch. Scroll down to get back to 1×");

    return juce::String::fromUTF8 ("  ·  scroll to proof faster, up to ") + juce::String (Recorder::fastestSpeed)
           + juce::String::fromUTF8 ("×");
}
} // namespace

Situation MainComponent::situation() const
{
    return { .transportIdle = recorder.isIdle(),
             .busy = isBusy(),
             .panelOpen = isPanelOpen(),
             .hasAudio = facts.length() > 0,
             .hasSelection = recorder.hasSelection(),
             .hasRawAudio = facts.hasRawAudio (selectionOrChapter()),
             .canUndo = facts.canUndo(),
             .canRedo = facts.canRedo(),
             .canPaste = ! clipboard.empty() };
}

/** Brings every control up to date. Only those that change are repainted, so it is cheap to call when in doubt. */
void MainComponent::refresh()
{
    const auto now = situation();
    refreshButtons (now);
    refreshReadouts();

    // The exchange stores the new situation and hands back the old one, so the menus are told once
    // for each change. While there are no menus the signature is left alone, and a change made
    // meanwhile still shows up later.
    if (menus != nullptr && std::exchange (menuSignature, now) != now)
        menus->menuItemsChanged();
}

void MainComponent::refreshButtons (const Situation& now)
{
    const bool taking = isTaking (recorder.state());
    recordButton.setActive (taking);
    // During a take this button is what stops it, so it stays enabled even if the rule would
    // refuse a new recording.
    recordButton.setEnabled (taking || allows (now, Action::record));
    recordButton.setTooltip (taking ? withKey ("Stop, and keep the take", Action::playStop)
                                    : withKey ("Record at the cursor", Action::record));
    transportButton.setActive (recorder.state() == TransportState::playing);

    // The keys follow the same rule, so that no key does what its button refuses.
    punchButton.setEnabled (allows (now, Action::punchAndRoll));
    // The rule alone is not enough here: the button is also greyed out when there is nothing to
    // undo. Redo and delete work the same way.
    undoButton.setEnabled (allows (now, Action::undo) && now.canUndo);
    redoButton.setEnabled (allows (now, Action::redo) && now.canRedo);
    deleteButton.setEnabled (allows (now, Action::deleteSelection) && now.hasSelection);
    selectAllButton.setEnabled (allows (now, Action::selectAll));
    saveButton.setEnabled (now.idle() && now.hasAudio);
    exportButton.setEnabled (now.ready() && now.hasAudio);

    testButton.setEnabled (now.ready() && now.hasAudio);
    testButton.setTooltip (now.hasAudio ? "Measure the chapter against the ACX levels" : "Nothing to measure yet");

    // Raw audio is looked for in the selection, or in the whole chapter without one. Selecting a
    // stretch that has none therefore disables the button, even if there is some elsewhere.
    masterButton.setEnabled (now.ready() && now.hasRawAudio);
    masterButton.setButtonText (now.masterCaption());
}

void MainComponent::refreshReadouts()
{
    // What is heard trails the playhead by the preview's latency. Just after a start at 0 the
    // difference is negative: a playhead at 1000 with a latency of 2048 shows as 0.
    const auto heardPosition = std::max<int64> (recorder.playhead() - recorder.preview.latency(), 0);
    clock.show (static_cast<double> (heardPosition) / facts.rate(), recorder.state(), recorder.speed());

    header.showTitle (openName, readingName);
    header.pill.refreshLamp();
    readout.show ({ jobs.busyText(), jobs.progress(), measurement.current() });

    if (stripPanel != nullptr)
        stripPanel->setPlaying (recorder.state() == TransportState::playing);

    if (exportPanel != nullptr)
        exportPanel->setProgress (jobs.progress());
}

/** The tooltips that change only with the keys or the speed. */
void MainComponent::refreshTooltips()
{
    // clang-format off
    punchButton.setTooltip     (withKey ("Roll in and record", Action::punchAndRoll));
    undoButton.setTooltip      (withKey ("Undo", Action::undo));
    redoButton.setTooltip      (withKey ("Redo", Action::redo));
    deleteButton.setTooltip    (withKey ("Remove the selection and close the gap", Action::deleteSelection));
    selectAllButton.setTooltip (withKey ("Select the whole chapter", Action::selectAll));
    masterButton.setTooltip    ("Run the Brevlin chain");
    exportButton.setTooltip    ("Write the finished file");
    openButton.setTooltip      ("Open a chapter, or drop one on the window");
    saveButton.setTooltip      ("Save this chapter as a project file");
    gearButton.setTooltip      ("Audio device and shortcuts");
    helpButton.setTooltip      ("How Quilo works");
    transportButton.setTooltip (withKey ("Play from the cursor", Action::playStop) + speedNote (recorder.speed()));
    preRollKnob.setTooltip     ("How much is played back before a roll-in");
    // clang-format on
}

juce::String MainComponent::withKey (const juce::String& text, Action action) const
{
    // An action with no key gets the bare text, without empty brackets.
    const auto key = preferences.keymap.describe (action);
    return key.isEmpty() ? text : text + "  (" + key + ")";
}
} // namespace bv
