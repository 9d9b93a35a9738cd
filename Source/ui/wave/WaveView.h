#pragma once

#include "ui/controls/FrameTimer.h"
#include "ui/wave/WaveScene.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace bv
{
class Chapter;
class Recorder;
class WavePainter;

/** The editing surface: the chapter's waveform under a time ruler, with the selection, the cursor, the playhead, the
    take being recorded and an overview strip. The mouse places the cursor, selects, scrolls and zooms.

    It owns no edit state: the cursor and the selection are the recorder's, and it never edits the chapter. Sixty times
    a second it looks at both and repaints only what has changed. Message thread only.
*/
class WaveView : public juce::Component
{
public:
    /** Both must outlive the view. */
    WaveView (Chapter&, Recorder&);
    ~WaveView() override;

    /** Holds `scroll` and `samplesPerPixel` to what there is to show. Call it after changing either. */
    void clampView();

    /** Shows the whole chapter, or a minute when it is shorter. */
    void fitAll();

    /** Centres the view on the place under `x` in the overview strip. */
    void scrollFromOverview (int x);

    /** The zoom and the scroll position as a value, with the view's width and the length it can show. */
    WaveViewport viewport() const;

    /** Moves the view to a viewport that was derived from viewport(). */
    void show (const WaveViewport&);

    /** All that the view would show if it were painted now. */
    WaveScene scene() const;

    /** The edge of the selection that is within reach of a point. */
    SelectionEdge edgeAt (juce::Point<int>) const;

    /** Whether a selection, one of its edges or the overview strip is being dragged. */
    bool gestureInProgress() const noexcept;

    /** Lets go of a drag, leaving what it has done. False when there was none. */
    bool cancelGesture();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** One frame: follows the playhead and repaints what has changed. */
    void timerCallback();

    /** Called with the screen position of a right-click or a Ctrl-click. */
    std::function<void (juce::Point<int>)> onSpotEdit;

    int64 scroll = 0; ///< The sample at the left edge of the waveform.
    double samplesPerPixel = 2205.0;

private:
    WaveLayout layout() const noexcept { return { getWidth(), getHeight() }; }
    int64 chapterLength() const;
    SampleRange liveTake() const noexcept;
    std::optional<int64> heardPosition() const noexcept;
    void repaintChanges();

    /** The sample under x, held within the chapter. */
    int64 sampleUnder (const WaveViewport&, int x) const;

    OverviewArrow arrowAt (juce::Point<int>) const noexcept;
    void setHoverEdge (SelectionEdge);
    void requestSpotEdit (juce::Point<int>);
    void beginSelectionDrag (juce::Point<int>);
    void dragSelectionTo (int x);
    void endGesture();

    Chapter& chapter;
    Recorder& recorder;
    std::unique_ptr<WavePainter> painter;
    WaveScene shown; ///< What is on the screen, or has been sent for repainting.
    FrameTimer frames;

    // Summing a long edit list for every frame would be most of the cost of a frame in which nothing has changed.
    mutable std::optional<int> versionOfLength;
    mutable int64 length = 0;

    bool selecting = false;
    bool overviewDragging = false;
    SelectionEdge dragEdge = SelectionEdge::none;
    SelectionEdge hoverEdge = SelectionEdge::none;
    OverviewArrow arrowHover = OverviewArrow::none;
    int64 selectionAnchor = 0; ///< The end of the selection that a drag leaves in place.

    JUCE_DECLARE_NON_COPYABLE (WaveView)
};
} // namespace bv
