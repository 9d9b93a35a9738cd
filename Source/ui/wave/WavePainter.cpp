#include "ui/wave/WavePainter.h"

#include "ui/theme/Theme.h"
#include "ui/wave/Ruler.h"
#include "ui/wave/SelectionPainting.h"
#include "ui/wave/WaveColumns.h"

namespace bv
{
namespace
{
/** The well's outline lies within this many pixels of the view's edge. */
constexpr int wellOutlinePixels = 2;

void paintWell (juce::Graphics& g, const WaveLayout& layout)
{
    // A playhead's sliver is nowhere near the rounded outline, which costs more to trace than the sliver to fill.
    if (layout.lane.contains (g.getClipBounds()))
        g.fillAll (pal().well);
    else
        drawWell (g, layout.bounds.toFloat().reduced (0.5f), 10.0f);
}

void paintLiveTake (juce::Graphics& g, const WaveScene& scene, const Peaks& peaks)
{
    const auto lane = scene.layout.lane;
    const auto exposed = g.getClipBounds().getIntersection (lane).getHorizontalRange() - lane.getX();

    WaveColumns columns (scene.viewport, exposed);
    columns.addSegment ({ .len = scene.liveTake.length() }, scene.liveTake.start, peaks);
    drawPeaksAndRms (g, lane, columns);
}

void paintCursorAndPlayhead (juce::Graphics& g, const WaveScene& scene)
{
    const auto lane = scene.layout.lane;

    g.setColour (pal().text.withAlpha (juce::uint8 { 0x8c }));
    g.fillRect (lane.withX (scene.viewport.pixelOf (scene.cursor)).withWidth (1).getIntersection (lane));

    g.setColour (scene.recording ? pal().bad : pal().text);
    g.fillRect (scene.playheadBar());
}

juce::Rectangle<int> invitationArea (juce::Rectangle<int> lane)
{
    return lane.withSizeKeepingCentre (320, 44).getIntersection (lane);
}

juce::Rectangle<int> zoomHintArea (juce::Rectangle<int> lane)
{
    return lane.reduced (6, 0).withHeight (18).removeFromRight (76);
}

void paintGrid (juce::Graphics& g, const WaveScene& scene)
{
    const juce::Graphics::ScopedSaveState restoreClip (g);

    // A line through these would read as part of a letter.
    g.excludeClipRegion (zoomHintArea (scene.layout.lane));

    if (scene.nothingToShow)
        g.excludeClipRegion (invitationArea (scene.layout.lane));

    paintRuler (g, scene);
}

void paintInvitation (juce::Graphics& g, juce::Rectangle<int> lines)
{
    drawTextLine (g, lines.withHeight (22), "Press R to record, or drop a chapter here", pal().dim, uiFont (15.0f),
                  juce::Justification::centred);
    drawTextLine (g, lines.withTrimmedTop (22), "Right-click for spot-edit menu", pal().faint, uiFont (12.5f),
                  juce::Justification::centred);
}

void paintZoomHint (juce::Graphics& g, juce::Rectangle<int> lane)
{
    drawTextLine (g, zoomHintArea (lane), "scroll to zoom", pal().faint, uiFont (11.0f),
                  juce::Justification::centredRight);
}
} // namespace

WavePainter::WavePainter (const Chapter& chapter) : segmentImage (chapter, drawPeaksAndRms), overview (chapter) { }

void WavePainter::paint (juce::Graphics& g, const WaveScene& scene, const Peaks* livePeaks)
{
    const auto lane = scene.layout.lane;

    paintWell (g, scene.layout);

    // A selection that runs out of sight, the grip of an edge at the side and a grid line just off the left all reach
    // past the lane, and must not cover the outline. A rectangle will do: nothing reaches the rounded corners.
    const juce::Graphics::ScopedSaveState keepInsideTheWell (g);
    g.reduceClipRegion (scene.layout.bounds.reduced (wellOutlinePixels));

    paintGrid (g, scene);
    paintSelection (g, scene);
    segmentImage.paint (g, lane, scene.viewport);

    if (livePeaks != nullptr)
        paintLiveTake (g, scene, *livePeaks);

    paintSelectionHandle (g, scene);
    paintCursorAndPlayhead (g, scene);

    if (scene.nothingToShow)
        paintInvitation (g, invitationArea (lane));

    overview.paint (g, scene);

    // A dragged edge's time can lie in the same corner.
    if (! scene.draggingHandle)
        paintZoomHint (g, lane);
}
} // namespace bv
