/*
 * Turns mouse input on the waveform into cursor placement, selections, scrolling and zooming. A
 * press chooses what happens, and the drag that follows carries on only if the press began a
 * gesture: a scroll from the overview, or a selection that runs from a fixed anchor to the
 * pointer. The gesture in progress is held in selecting, overviewDragging and dragEdge, which
 * endGesture clears together. Cursor and selection go to the recorder, while each change of view
 * is worked out as a new WaveViewport and handed to show.
 */
#include "ui/wave/WaveView.h"

#include "recorder/Recorder.h"
#include "ui/wave/EdgeScroll.h"

#include <algorithm>
#include <cmath>

namespace bv
{
namespace
{
constexpr int edgeReachPixels = 6;
constexpr int dragRepeatMs = 30;

// A wheel event that is purely sideways has a deltaY of about zero, and is dropped before it
// reaches the zoom.
constexpr float smallestWheelDelta = 0.0001f;
constexpr double scrollPixelsPerWheelUnit = 400.0;
constexpr double zoomPerWheelUnit = 0.6;
constexpr double notchedWheelBoost = 2.0;
} // namespace

void WaveView::mouseMove (const juce::MouseEvent& event)
{
    // Set before setHoverEdge, which ends in repaintChanges, so that both hover states are up to
    // date by then.
    arrowHover = arrowAt (event.getPosition());
    setHoverEdge (dragEdge != SelectionEdge::none ? dragEdge : edgeAt (event.getPosition()));
}

void WaveView::mouseExit (const juce::MouseEvent&)
{
    arrowHover = OverviewArrow::none;
    setHoverEdge (dragEdge);
}

void WaveView::mouseDown (const juce::MouseEvent& event)
{
    // The last drag's mouse-up may have been lost.
    cancelGesture();

    const auto position = event.getPosition();
    const auto arrow = arrowAt (position);

    // Tested first, so that a right or control click asks for a spot edit even over an arrow or
    // the overview strip. Like a press on an arrow, it sets no gesture flag, so a drag after it
    // does nothing.
    if (event.mods.isRightButtonDown() || event.mods.isCtrlDown())
    {
        requestSpotEdit (position);
    }
    else if (arrow != OverviewArrow::none)
    {
        show (arrow == OverviewArrow::left ? viewport().scrolledTo (0) : viewport().scrolledToEnd());
    }
    else if (layout().strip.contains (position))
    {
        overviewDragging = true;
        scrollFromOverview (position.x);
    }
    else
    {
        beginSelectionDrag (position);
    }
}

void WaveView::mouseDrag (const juce::MouseEvent& event)
{
    if (overviewDragging)
        scrollFromOverview (event.x);
    else if (gestureInProgress())
        dragSelectionTo (event.x);
}

void WaveView::mouseUp (const juce::MouseEvent& event)
{
    // Read before endGesture, which resets dragEdge.
    const auto wasDraggingEdge = dragEdge != SelectionEdge::none;
    endGesture();

    if (wasDraggingEdge)
        setHoverEdge (edgeAt (event.getPosition()));
}

void WaveView::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const double units = wheel.deltaY;

    // Half a unit at 10 samples per pixel scrolls by 0.5 * 400 * 10 = 2000 samples, towards the
    // start when deltaY is positive.
    if (event.mods.isShiftDown())
        show (viewport().scrolledTo (scroll - static_cast<int64> (units * scrollPixelsPerWheelUnit * samplesPerPixel)));
    else if (std::abs (wheel.deltaY) >= smallestWheelDelta)
        show (viewport().zoomedAbout (event.x,
                                      std::pow (zoomPerWheelUnit, wheel.isSmooth ? units : notchedWheelBoost * units)));
}

bool WaveView::gestureInProgress() const noexcept
{
    return selecting || overviewDragging || dragEdge != SelectionEdge::none;
}

// Answers whether there was a gesture to end. What the drag has already passed to
// recorder.setSelection is not taken back here.
bool WaveView::cancelGesture()
{
    if (! gestureInProgress())
        return false;

    endGesture();
    setHoverEdge (SelectionEdge::none);
    return true;
}

void WaveView::endGesture()
{
    selecting = false;
    overviewDragging = false;
    dragEdge = SelectionEdge::none;
    // An interval of zero switches the auto-repeat off.
    beginDragAutoRepeat (0);
}

SelectionEdge WaveView::edgeAt (juce::Point<int> position) const
{
    const auto selected = recorder.selection();

    if (selected.length() <= 0 || ! layout().lane.contains (position))
        return SelectionEdge::none;

    const auto view = viewport();
    // Measured in pixels, so the handles are as easy to grab at any zoom.
    const auto toStart = std::abs (position.x - view.nearestPixelOf (selected.start));
    const auto toEnd = std::abs (position.x - view.nearestPixelOf (selected.end));

    if (std::min (toStart, toEnd) > edgeReachPixels)
        return SelectionEdge::none;

    // A tie goes to the end: with edges at pixels 100 and 104, a press at 102 is 2 from both and
    // takes the end. A very short selection can therefore still be lengthened to the right.
    return toStart < toEnd ? SelectionEdge::start : SelectionEdge::end;
}

OverviewArrow WaveView::arrowAt (juce::Point<int> position) const noexcept
{
    if (layout().leftArrow.contains (position))
        return OverviewArrow::left;

    return layout().rightArrow.contains (position) ? OverviewArrow::right : OverviewArrow::none;
}

void WaveView::setHoverEdge (SelectionEdge edge)
{
    hoverEdge = edge;
    setMouseCursor (edge == SelectionEdge::none ? juce::MouseCursor::NormalCursor
                                                : juce::MouseCursor::LeftRightResizeCursor);
    // Called even when the edge is unchanged, because mouseMove and mouseExit also alter
    // arrowHover and make no repaint call of their own.
    repaintChanges();
}

int64 WaveView::sampleUnder (const WaveViewport& view, int x) const
{
    // The view can show a stretch past the end, but there is nothing there to place the cursor on. An empty chapter
    // has no end yet, and there a position stays a plain position in the view.
    const auto sample = view.sampleAt (x);
    const auto length = chapterLength();
    // In a chapter of 1000 samples, a position at 1200 answers 1000, which is one past the last
    // sample and a valid place for the cursor.
    return length > 0 ? std::min (sample, length) : sample;
}

void WaveView::requestSpotEdit (juce::Point<int> position)
{
    const auto sample = sampleUnder (viewport(), position.x);
    const auto selected = recorder.selection();

    // A click within the selection, both ends included, leaves it alone so that the spot edit can
    // apply to it. Anywhere else the cursor moves first, before onSpotEdit is called.
    if (selected.length() <= 0 || sample < selected.start || sample > selected.end)
        recorder.placeCursor (sample);

    repaintChanges();

    if (onSpotEdit)
        onSpotEdit (localPointToGlobal (position));
}

void WaveView::beginSelectionDrag (juce::Point<int> position)
{
    dragEdge = edgeAt (position);
    selecting = dragEdge == SelectionEdge::none;

    if (selecting)
    {
        selectionAnchor = sampleUnder (viewport(), position.x);
        recorder.placeCursor (selectionAnchor);
    }
    else
    {
        // The edge that is not held becomes the anchor. With 1000 to 5000 selected, taking hold of
        // the start anchors the drag at 5000.
        selectionAnchor = dragEdge == SelectionEdge::start ? recorder.selection().end : recorder.selection().start;
    }

    setHoverEdge (dragEdge);

    // A pointer held still beyond the edge must go on scrolling.
    beginDragAutoRepeat (dragRepeatMs);
}

// Also runs on each auto-repeat while the pointer is still. The view is scrolled first and the
// sample read from the scrolled view, so that the selection keeps growing as the waveform moves
// beneath the pointer.
void WaveView::dragSelectionTo (int x)
{
    auto view = viewport();

    if (const auto step = edgeScrollSamples (x, getWidth(), samplesPerPixel); step != 0.0)
        view = view.scrolledTo (scroll + std::llround (step));

    const auto lane = layout().lane;
    // A pointer outside the lane counts as being at its nearer side, so the selection does not run
    // ahead of what is visible.
    const auto sample = sampleUnder (view, std::clamp (x, lane.getX(), lane.getRight()));

    // An edge that is dragged past the other one becomes the other one, and its handle goes with it.
    if (dragEdge != SelectionEdge::none)
        dragEdge = sample < selectionAnchor ? SelectionEdge::start : SelectionEdge::end;

    // The two are not in order: a drag to the left passes a sample that is below the anchor.
    recorder.setSelection (selectionAnchor, sample);
    show (view);
}
} // namespace bv
