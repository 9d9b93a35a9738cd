#include "window/MainComponent.h"

#include "ui/controls/Boxes.h"
#include "window/widgets/EditBarBox.h"

namespace bv
{
using Dial = EditBar::Dial;

void MainComponent::showEditBar (juce::Point<int> screenPoint)
{
    // Behind a panel it would offer a take, a cut and a paste that the keys and the buttons there refuse.
    if (! isIdle() || isPanelOpen() || editBox != nullptr)
        return;

    visit.emplace (chapter, sessionFolder, selectionOrCursor());

    const auto seconds = static_cast<double> (visit->range().length()) / facts.rate();
    auto bar = std::make_unique<EditBar> (seconds, visit->gainDb(), seconds > 0.0);
    bar->pasteButton.setEnabled (! clipboard.empty());
    bar->setValueText (Dial::spacing, EditBar::secondsText (seconds));
    wireEditBar (*bar);

    editBox = std::make_unique<EditBarBox> (std::move (bar), screenPoint, *this);

    editBox->onClosed = [this]
    {
        retire (std::move (editBox));

        // The click that dismissed the bar goes on to whatever lies under it, and must find the chapter put back.
        timerCallback();
    };
}

void MainComponent::wireEditBar (EditBar& bar)
{
    bar.onDelete = [this] { doDelete(); };
    bar.onRoomTone = [this] { doRoomTone(); };
    bar.onReRecord = [this] { startTake (false); };
    bar.onCut = [this] { cutRange (visit->range()); };
    bar.onCopy = [this] { copyRange (visit->range()); };
    bar.onPaste = [this] { pasteOver (visit->range()); };
    bar.onExport = [this] { exportSelection (visit->range()); };
    bar.onArm = [this] (Dial dial) { armDial (dial); };
    bar.onDialClick = [this] (Dial dial) { clickDial (dial); };

    bar.onScroll = [this] (Dial dial, int steps)
    {
        if (dial == Dial::spacing)
            stepSpacing (steps);
        else if (dial == Dial::volume)
            stepVolume (steps);
    };

    bar.onClose = [this]
    {
        flushPendingRender();
        endPanelGesture();
        closeEditBar();
    };

    bar.onKey = [this] (const juce::KeyPress& key)
    {
        const bool isPlayStop = preferences.keymap.find (key) == Action::playStop;

        if (isPlayStop)
            recorder.spaceKey();

        return isPlayStop;
    };
}

void MainComponent::armDial (Dial dial)
{
    if (dial == Dial::none)
        return flushPendingRender();

    beginPanelGesture();

    if (dial == Dial::spacing)
        visit->armSpacing();
}

void MainComponent::stepSpacing (int steps)
{
    const bool done = visit->stepSpacing (steps);
    const auto pause = visit->range();
    const auto seconds = static_cast<double> (pause.length()) / facts.rate();

    recorder.setSelection (pause.start, pause.end);
    editBox->bar->setValueText (Dial::spacing, done ? EditBar::secondsText (seconds) : "no room tone");
}

void MainComponent::stepVolume (int steps)
{
    const auto ceilingDb = preferences.masterSettings.ceiling;
    const auto step = visit->stepVolume (steps, ceilingDb);
    const auto warning = "at the " + juce::String (ceilingDb, 1) + " dB ceiling -- any louder and the master fails ACX";

    editBox->bar->setNotice (step.capped ? warning : juce::String());

    if (step.gainDb)
        editBox->bar->setValueText (Dial::volume, EditBar::gainText (*step.gainDb));
}

void MainComponent::clickDial (Dial dial)
{
    beginPanelGesture();

    if (dial == Dial::noise && visit->strengthenDenoise())
        editBox->bar->setValueText (dial, "-" + juce::String (juce::roundToInt (visit->noiseDb())) + " dB");
    else if (dial == Dial::plosive && visit->strengthenDeplosive())
        editBox->bar->setValueText (dial, juce::String (juce::roundToInt (visit->plosiveAmount() * 100.0)) + "%");

    flushPendingRender();
}

void MainComponent::flushPendingRender()
{
    if (! visit)
        return;

    if (const auto sentence = visit->renderPendingRepair(); sentence.isNotEmpty())
        showWarning ("Could not do that", sentence);
}

/** From the first dial touched, all that the bar does is one undo step. */
void MainComponent::beginPanelGesture()
{
    if (! std::exchange (panelGesture, true))
        chapter.beginGesture();
}

void MainComponent::endPanelGesture()
{
    if (std::exchange (panelGesture, false))
        chapter.endGesture();
}

void MainComponent::abandonPanelEdits()
{
    chapter.abandonGesture();
    panelGesture = false;

    // Spacing has been selecting the pause as it grew, and that much would now cover speech.
    if (const auto opened = visit->openedRange(); visit->range() != opened)
        recorder.setSelection (opened.start, opened.end);

    visit.reset();
    remeasure (false);
}

/** Edits whose gesture has not been ended by now are abandoned. */
void MainComponent::closeEditBar()
{
    if (editBox != nullptr)
        editBox->close();
}
} // namespace bv
