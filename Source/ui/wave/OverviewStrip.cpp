/*
 * Builds the strip in layers from one scene: the outlined box, the chapter's cached picture, a
 * translucent frame over it, and last the two arrows beside it.
 */
#include "ui/wave/OverviewStrip.h"

#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
void paintArrow (juce::Graphics& g, const WaveScene& scene, OverviewArrow arrow)
{
    const auto pointsLeft = arrow == OverviewArrow::left;
    const auto area = (pointsLeft ? scene.layout.leftArrow : scene.layout.rightArrow).reduced (4, 5).toFloat();
    // The tip lies on the outer side and the base on the inner, so one triangle serves both
    // directions.
    const auto tipX = pointsLeft ? area.getX() : area.getRight();
    const auto baseX = pointsLeft ? area.getRight() : area.getX();

    juce::Path triangle;
    triangle.addTriangle (baseX, area.getY(), baseX, area.getBottom(), tipX, area.getCentreY());

    g.setColour (scene.litArrow == arrow ? pal().amber : pal().dim.withAlpha (juce::uint8 { 0xbf }));
    g.fillPath (triangle);
}
} // namespace

OverviewStrip::OverviewStrip (const Chapter& chapter) : image (chapter, drawEnvelope) { }

void OverviewStrip::paint (juce::Graphics& g, const WaveScene& scene)
{
    // The row takes in the arrows, so a repaint of an arrow alone still gets through, while one
    // confined to the lane ends here.
    if (! g.clipRegionIntersects (scene.layout.stripRow()))
        return;

    drawOutlinedBox (g, scene.layout.strip.toFloat(), 5.0f, pal().window, pal().line);
    image.paint (g, scene.layout.strip, scene.overview);

    const auto frame = scene.overviewFrame();
    g.setColour (pal().text.withAlpha (juce::uint8 { 0x1a }));
    g.fillRect (frame);
    g.setColour (pal().text.withAlpha (juce::uint8 { 0xbf }));
    g.drawRect (frame);

    paintArrow (g, scene, OverviewArrow::left);
    paintArrow (g, scene, OverviewArrow::right);
}
} // namespace bv
