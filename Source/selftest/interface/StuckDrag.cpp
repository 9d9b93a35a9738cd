/*
 * Tests two defences against a lost mouse-up. The first part feeds StuckDrag a steady pair of
 * states, tick by tick, and notes when it first reports a stuck drag. The second drives a real
 * WaveView with hand-made mouse events, leaving the mouse-up out to see how the view recovers on
 * the next press or when the gesture is cancelled. Both of its tests share one Lane, so the check
 * of an idle lane has to come before the first press.
 */
#include "selftest/Groups.h"

#include "recorder/Recorder.h"
#include "ui/wave/WaveView.h"
#include "window/rules/StuckDrag.h"

// A window can lose the mouse-up that ends a drag, and the waveform must not go on believing in it.

namespace bv::selftest
{
namespace
{
/** On which of a minute's ticks the drag is first released, counting from 1; 0 when it never is. */
int tickOfRelease (bool sourceIsDragging, bool buttonIsReallyDown)
{
    // That makes a tick 50 ms, so the three ticks expected below are 150 ms.
    constexpr int ticksInAMinute = 1200;
    // A new watch for each call keeps one case from carrying its ticks over to the next.
    StuckDrag watch;

    for (int tick = 1; tick <= ticksInAMinute; ++tick)
        if (watch.tick (sourceIsDragging, buttonIsReallyDown))
            return tick;

    return 0;
}

void checkWhatCountsAsStuck (Report& report)
{
    constexpr bool dragging = true, notDragging = false, buttonDown = true, buttonUp = false;

    report.check (tickOfRelease (notDragging, buttonUp) == 0,
                  "nothing dragging is not a stuck drag, however long nobody touches the mouse");
    report.check (tickOfRelease (dragging, buttonDown) == 0,
                  "a drag with the button still down is a drag, not a fault -- a hand can hold an edge still for a "
                  "minute while it decides");
    report.check (! StuckDrag().tick (dragging, buttonUp),
                  "and one tick of disagreement is not enough: the report can lag the press");
    // Exactly 3 is required: ticks 1 and 2 must still answer false, and a later release fails too.
    report.check (tickOfRelease (dragging, buttonUp) == 3,
                  "but a drag with no button behind it, three ticks running, is stuck");
}

/** A waveform view over an empty chapter, under a mouse whose left button comes up only when it is told to. */
struct Lane
{
    // The view is never put on screen, so it gets its size here; the presses at x 100 to 500 and y
    // 100 all fall inside it.
    Lane() { view.setSize (600, 200); }

    /** Answers the selection that it made. */
    SampleRange pressAndDrag (float fromX, float toX)
    {
        view.mouseDown (mouseAt (fromX));
        view.mouseDrag (mouseAt (toX));
        return recorder.selection();
    }

    juce::MouseEvent mouseAt (float x)
    {
        const juce::Point position (x, 100.0f);
        const auto now = juce::Time::getCurrentTime();

        // Each event gives its own position as the place where the mouse went down, even during a
        // drag. The distance dragged can therefore not be read from the event, and the view has to
        // remember its anchor from mouseDown().
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view,
                                 now, position, now, 1, false);
    }

    // The order of these members matters: the recorder is built on the chapter and the view on
    // both, and they are destroyed in reverse.
    Chapter chapter;
    Recorder recorder { chapter };
    WaveView view { chapter, recorder };
};

void pressingAgainWithNoMouseUp (Report& report, Lane& lane)
{
    // Nothing sends a mouse-up after this, so the gesture is still open when the next press
    // arrives.
    const auto lost = lane.pressAndDrag (100.0f, 300.0f);
    report.check (lane.view.gestureInProgress(), "a drag in flight is recorded as one");
    report.check (lost.length() > 0, "and it makes a selection: {} to {}", lost.start, lost.end);
    report.check (lane.view.gestureInProgress(),
                  "and with no mouse-up it stays recorded, which is the state Windows was leaving the window in");

    const auto fresh = lane.pressAndDrag (400.0f, 500.0f);
    report.check (
        fresh.start > lost.start,
        "a fresh press anchors where the hand actually is, not where the abandoned gesture started: {}, where "
        "the old one began at {}",
        fresh.start, lost.start);
    // The lost drag spanned 200 pixels. Anchored at the new press, this one spans 100 and is
    // shorter; anchored at the old one it would run from 100 to 500 and be longer.
    report.check (fresh.length() < lost.length(),
                  "so the new selection spans the hundred pixels just dragged rather than the four hundred back to a "
                  "gesture nobody finished");

    lane.view.mouseUp (lane.mouseAt (500.0f));
    report.check (! lane.view.gestureInProgress(), "and a mouse-up that does arrive ends the gesture");
}

void abandoningADrag (Report& report, Lane& lane)
{
    const auto dragged = lane.pressAndDrag (120.0f, 260.0f);
    report.check (lane.view.cancelGesture(), "a gesture in flight can be abandoned");
    report.check (! lane.view.gestureInProgress(), "and afterwards the lane is holding nothing");
    // The selection was saved before cancelGesture(), so this compares the state on either side of
    // the call.
    report.check (lane.recorder.selection() == dragged,
                  "what the drag had already done is left alone -- abandoning is not an undo");
}
} // namespace

void stuckDrag (Report& report)
{
    checkWhatCountsAsStuck (report);

    Lane lane;
    // Has to run on a fresh lane, before any press has opened a gesture.
    report.check (! lane.view.cancelGesture(), "a lane with nothing happening has no gesture to abandon");
    pressingAgainWithNoMouseUp (report, lane);
    abandoningADrag (report, lane);
}
} // namespace bv::selftest
