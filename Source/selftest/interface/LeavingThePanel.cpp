/*
 * Checks the ways out of the right-click panel and what each does to the undo step it opened. The
 * Apply button is examined and pressed on a real panel, the effect on undo is shown on a small
 * chapter with a step already open, and the rule for an abandoned panel is tried on that chapter's
 * state. The last group searches the source of the window's timer to see that it applies that
 * rule, and in the right order.
 */
#include "selftest/Groups.h"

#include "chapter/Chapter.h"
#include "selftest/fixtures/SourceText.h"
#include "ui/panels/EditBar.h"
#include "window/rules/AbandonedPanel.h"

// The right-click panel holds an undo step open while it is up, so every way out of it has to close that step.

namespace bv::selftest
{
namespace
{
juce::TextButton* findButton (const juce::Component& parent, const juce::String& text)
{
    // Looks at direct children only and returns the first match, or null if there is none.
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;

    return nullptr;
}

/** How many of the bar's dials can be pointed at within an area. */
int dialsWithin (const EditBar& bar, juce::Rectangle<int> area)
{
    // A dial answers at many points, and the set counts it once.
    juce::SortedSet<int> dials;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto dial = bar.dialAt ({ x, y }); dial >= 0)
                dials.add (dial);

    return dials.size();
}

bool dialsLieAbove (const EditBar& bar, int y)
{
    // The two areas meet at y and together cover the whole panel, so all four dials must be found
    // above the line and none at or below it.
    const auto all = bar.getLocalBounds();
    return dialsWithin (bar, all.withBottom (y)) == 4 && dialsWithin (bar, all.withTop (y)) == 0;
}

/** A chapter of a thousand samples, in which the panel has opened its step and made one edit. */
struct ChapterUnderThePanel : Chapter
{
    ChapterUnderThePanel()
    {
        // Filled before the step is opened, so undoing the step returns to 1000 samples and not to
        // an empty chapter.
        replaceRange (0, 0, 0, 0, 1000, false);
        beginGesture();
        // Replaces 100 samples with 50, leaving 950; the later edit adds 30 and makes it 980.
        // Since each state has a length of its own, the length alone tells which edits an undo
        // took back.
        replaceRange (100, 200, 1, 0, 50, false);
    }

    void makeALaterEdit() { replaceRange (400, 400, 2, 0, 30, false); }
};

void undoingWithTheStepLeftOpen (Report& report)
{
    ChapterUnderThePanel chapter;
    // The step is still open here, so this edit joins the panel's own.
    chapter.makeALaterEdit();
    const auto edited = chapter.length();

    chapter.undo();
    report.check (chapter.length() != edited, "undo does something");
    report.check (
        chapter.length() == 1000,
        "with the gesture left open, one undo takes BOTH edits back to the start: {} -- which is why the panel "
        "has to close it",
        chapter.length());
}

void undoingWithTheStepClosed (Report& report)
{
    ChapterUnderThePanel chapter;
    // Closing the step first gives the later edit a step of its own, so the undo goes from 980
    // back to 950 and not to 1000.
    chapter.endGesture();
    const auto afterThePanel = chapter.length();

    chapter.makeALaterEdit();
    chapter.undo();
    report.check (chapter.length() == afterThePanel,
                  "closed properly, the same undo takes back only the later edit: {} against {}", chapter.length(),
                  afterThePanel);
}

void checkWhatCountsAsAbandoned (Report& report)
{
    constexpr bool panelUp = true, panelGone = false;

    // The open step stays the same through the first two checks, so only whether the panel is up
    // can change the answer.
    ChapterUnderThePanel edited;
    report.check (panelAbandoned (edited.gestureOpen, panelGone),
                  "an edit step still open with the panel gone is an abandoned panel");
    report.check (! panelAbandoned (edited.gestureOpen, panelUp),
                  "the same step with the panel still up is just somebody thinking");

    edited.endGesture();
    report.check (! panelAbandoned (edited.gestureOpen, panelGone),
                  "and a panel that went out through Apply has nothing left to close");
    report.check (! panelAbandoned (Chapter().gestureOpen, panelGone), "nor has one that never edited anything");
}
} // namespace

void panelsHaveAWayOut (Report& report)
{
    EditBar bar (2.5, 0.0, true);
    const auto* apply = findButton (bar, "Apply");

    if (! report.check (apply != nullptr, "the right-click panel has an Apply button"))
        return;

    const auto bounds = apply->getBounds();
    // The limits keep the button in the lower part of the 220-pixel panel with at least 6 pixels
    // free below it. The width limit of 216 next is half the panel.
    report.check (bounds.getY() > 160 && bounds.getBottom() <= 214, "along the bottom of the panel: {}",
                  bounds.toString());
    report.check (bounds.getWidth() > 216 && bar.getWidth() == 432,
                  "across it rather than tucked into a corner: {} of {}", bounds.getWidth(), bar.getWidth());
    report.check (bar.getHeight() == 220 && dialsLieAbove (bar, bounds.getY()),
                  "and the panel grew to make room for it rather than taking the dials' space: {} px", bar.getHeight());

    int exits = 0;
    bar.onClose = [&exits] { ++exits; };
    // Calls the handler directly, so the count can be read on the next line; triggerClick() would
    // deliver the click later, through the message loop. A button without a handler leaves the
    // count at 0 and fails the check.
    juce::NullCheckedInvocation::invoke (apply->onClick);
    report.check (exits == 1,
                  "pressing it takes the same exit the action buttons take, which is what finishes a repair that is "
                  "waiting to be rendered");
}

void clickingAway (Report& report)
{
    undoingWithTheStepLeftOpen (report);
    undoingWithTheStepClosed (report);
    checkWhatCountsAsAbandoned (report);
}

void abandonedPanelTimer (Report& report)
{
    if (! sourcesAreAtHand (report))
        return;

    const auto timer = SourceText::read ("window").methodText ("void MainComponent::timerCallback()");

    // Without this, an empty text would satisfy the check for zero commit calls without showing
    // anything.
    if (! report.check (! timer.isEmpty(), "the timer is where it was"))
        return;

    constexpr auto abandon = "abandonPanelEdits()", commit = "endPanelGesture()", render = "flushPendingRender()";
    report.check (timer.count (abandon) == 1, "the timer closes an abandoned panel in exactly one place: {} site(s)",
                  timer.count (abandon));
    report.check (
        timer.count (commit) == 0,
        "and never ends the visit the Apply way from there -- that is the panel's own exit, which is the only "
        "thing that knows Apply was pressed: {} site(s)",
        timer.count (commit));
    report.check (timer.count (render) == 1,
                  "the only render the timer fires is the one that settles after the wheel, not one into a panel that "
                  "has gone: {} site(s)",
                  timer.count (render));
    // Counting alone would not notice the two calls being swapped, so their order has a check of
    // its own.
    report.check (
        timer.hasInOrder ({ abandon, render }),
        "and the abandon runs first in the tick, so a render waiting on the timer is cleared before it can fire");
    report.check (timer.contains ("panelAbandoned (panelGesture,"),
                  "guarded by panelAbandoned, which has its own truth table above");
}
} // namespace bv::selftest
