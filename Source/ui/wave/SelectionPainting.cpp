/*
 * Draws the selection in two separate passes over the same scene. The first lays down a
 * translucent band with a line at each end, the second a bar and grip on one edge, with a time
 * readout during a drag. Both draw nothing for an empty selection.
 */
#include "ui/wave/SelectionPainting.h"

#include "ui/theme/Theme.h"
#include "ui/wave/TimeText.h"

#include <algorithm>

namespace bv
{
namespace
{
void paintGrip (juce::Graphics& g, juce::Point<float> centre)
{
    g.setColour (pal().window.withAlpha (juce::uint8 { 0xd9 }));
    g.fillRoundedRectangle (juce::Rectangle (30.0f, 18.0f).withCentre (centre), 4.0f);

    juce::Path arrows;

    // The sign mirrors one triangle about the centre, its tip 8.5 pixels out and its base 4, so
    // the two point away from each other.
    for (const auto side : { -1.0f, 1.0f })
        arrows.addTriangle (centre.translated (8.5f * side, 0.0f), centre.translated (4.0f * side, -4.5f),
                            centre.translated (4.0f * side, 4.5f));

    g.setColour (pal().amber);
    g.fillPath (arrows);
}

void paintReadout (juce::Graphics& g, juce::Rectangle<int> lane, int edgeX, double seconds)
{
    constexpr int width = 76;
    constexpr int gap = 10;

    // In a lane that ends at 786, an edge at 698 just fits (698 + 10 + 76 + 2); at 699 the box
    // flips to the left and starts at 613.
    const auto fitsOnTheRight = edgeX + gap + width + 2 <= lane.getRight();
    const auto box = juce::Rectangle (fitsOnTheRight ? edgeX + gap : edgeX - gap - width, lane.getY() + 6, width, 18);

    drawOutlinedBox (g, box.toFloat(), 4.0f, pal().window.withAlpha (juce::uint8 { 0xe6 }), pal().amberDeep);
    drawTextLine (g, box, minutesAndSecondsText (seconds, 3), pal().amber, monoFont (11.0f),
                  juce::Justification::centred);
}
} // namespace

void paintSelection (juce::Graphics& g, const WaveScene& scene)
{
    if (scene.selection.length() <= 0)
        return;

    const auto lane = scene.layout.lane;
    const auto left = scene.viewport.pixelOf (scene.selection.start);
    const auto right = scene.viewport.pixelOf (scene.selection.end);

    g.setColour (pal().amber.withAlpha (juce::uint8 { 0x24 }));
    // Zoomed far out, both ends can fall on one pixel, and the band still keeps one column.
    g.fillRect (lane.withX (left).withWidth (std::max (right - left, 1)));

    g.setColour (pal().amber);
    g.fillRect (lane.withX (left).withWidth (1));
    g.fillRect (lane.withX (right).withWidth (1));
}

void paintSelectionHandle (juce::Graphics& g, const WaveScene& scene)
{
    if (scene.selection.length() <= 0 || scene.handle == SelectionEdge::none)
        return;

    const auto lane = scene.layout.lane;
    // The guard above has ruled out none, so whatever is not the start is the end.
    const auto sample = scene.handle == SelectionEdge::start ? scene.selection.start : scene.selection.end;
    const auto x = scene.viewport.nearestPixelOf (sample);

    g.setColour (scene.draggingHandle ? pal().amber : pal().amber.withAlpha (juce::uint8 { 0xcc }));
    g.fillRect (lane.withX (x - 1).withWidth (3));
    paintGrip (g, juce::Point (x, lane.getCentreY()).toFloat());

    if (scene.draggingHandle)
        paintReadout (g, lane, x, static_cast<double> (sample) / scene.rate);
}
} // namespace bv
