/*
 * Shows two level bars with held peaks, a dB scale and a heading that says whether playback or the
 * input is being metered. A timer reads the recorder into `heading` and `bars` and repaints just
 * the parts that changed, while paint() draws from those kept values. Bars, scale and marks all
 * take their positions from scaleArea() and heightOf(), which keeps them in line with one another.
 * A click resets the held peaks.
 */
#include "window/widgets/MeterStrip.h"

#include "recorder/Recorder.h"
#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
constexpr int frameMs = 33;
constexpr float hotPeakDb = -1.0f;

/** Where speech should sit, and where its peaks should stop. */
constexpr std::array referenceMarksDb { -20.0f, -6.0f };
} // namespace

MeterStrip::MeterStrip (Recorder& recorderToShow)
    : recorder (recorderToShow),
      frames (*this, frameMs, [this] { timerCallback(); })
{
    setOpaque (true);
}

void MeterStrip::mouseDown (const juce::MouseEvent&)
{
    recorder.resetPeakHold();
}

void MeterStrip::timerCallback()
{
    if (const auto now = readHeading(); std::exchange (heading, now) != now)
        repaint (headingArea());

    for (const int side : { 0, 1 })
    {
        const auto now = readBar (side);
        // The exchange stores the new reading and passes on the old one, since both are needed to
        // find the area to repaint.
        repaintBar (wellArea (side), std::exchange (bars[static_cast<std::size_t> (side)], now), now);
    }
}

void MeterStrip::repaintBar (juce::Rectangle<int> well, const Bar& before, const Bar& now)
{
    if (before == now)
        return;

    // The gradient stretches with the level, so all of the bar changes. The well above it does not.
    auto height = std::max (before.levelHeight, now.levelHeight);

    // A peak line that moved must be erased where it was and drawn where it is, so the taller of
    // the two heights counts. One that stayed put above the level is left out.
    if (before.peakHeight != now.peakHeight || before.peakIsHot != now.peakIsHot)
        height = std::max ({ height, before.peakHeight, now.peakHeight });

    // The peak line is 2 pixels high and hangs down from its height, so at height 1 it reaches a
    // row below the well. The extra rows cover that.
    repaint (well.withTop (well.getBottom() - height).withTrimmedBottom (-2));
}

MeterStrip::Heading MeterStrip::readHeading() const
{
    if (const auto state = recorder.state(); state == TransportState::playing || state == TransportState::paused)
        return Heading::play;

    return looksBuiltIn (recorder.inputDeviceName()) ? Heading::builtInInput : Heading::input;
}

MeterStrip::Bar MeterStrip::readBar (int side) const
{
    const auto peakDb = recorder.peakDb (side);
    // Judged by the dB value, not by the height, which is rounded down to whole pixels.
    return { heightOf (recorder.levelDb (side)), heightOf (peakDb), peakDb > hotPeakDb };
}

juce::Rectangle<int> MeterStrip::headingArea() const
{
    return getLocalBounds().reduced (0, 16).removeFromTop (16);
}

juce::Rectangle<int> MeterStrip::scaleArea() const
{
    constexpr int scaleWidth = 68;
    // A strip 300 high gets a scale from 42 down to 282, which is 240 high. The height stops at 0
    // when the strip is shorter than 60.
    return { (getWidth() - scaleWidth) / 2, headingArea().getHeight() + 26, scaleWidth,
             std::max (getHeight() - 60, 0) };
}

juce::Rectangle<int> MeterStrip::wellArea (int side) const
{
    // The first 30 pixels hold the numbers and ticks. The wells then span 30 to 46 and 52 to 68,
    // which uses up the scale's width exactly.
    return scaleArea().withTrimmedLeft (30 + 22 * side).withWidth (16);
}

int MeterStrip::heightOf (float db) const
{
    // Linear in dB from -100 at the bottom to 0 at the top: on a scale 240 high, -25 dB gives 180.
    // Levels beyond either end are held there.
    const auto fraction = std::clamp ((db + 100.0f) / 100.0f, 0.0f, 1.0f);
    return static_cast<int> (fraction * static_cast<float> (scaleArea().getHeight()));
}

void MeterStrip::paint (juce::Graphics& g)
{
    g.fillAll (pal().shade);
    g.setColour (pal().line);
    g.fillRect (0, 0, 1, getHeight());

    if (g.clipRegionIntersects (headingArea()))
        drawLabel (g, headingArea(), heading == Heading::play ? "Play" : "Input",
                   heading == Heading::builtInInput ? pal().bad : pal().dim, 11.0f, juce::Justification::centred);

    // A repaint of the bars alone starts at a well's left edge, so it skips the text of the scale.
    if (g.clipRegionIntersects (getLocalBounds().withRight (wellArea (0).getX())))
        paintScale (g);

    paintBar (g, wellArea (0), bars[0]);
    paintBar (g, wellArea (1), bars[1]);
}

void MeterStrip::paintScale (juce::Graphics& g) const
{
    constexpr int leastLabelSpacing = 13;
    const auto scale = scaleArea();
    // Labels come every 10 dB from a height of 130 up. At 120 they would be 12 pixels apart, so
    // the step becomes 20.
    const int step = scale.getHeight() / 10 >= leastLabelSpacing ? 10 : 20;
    g.setFont (monoFont (9.5f));

    for (int db = 0; db >= -100; db -= step)
    {
        const auto y = scale.getBottom() - heightOf (static_cast<float> (db));
        g.setColour (pal().faint);
        g.fillRect (scale.getX() + 27, y, 3, 1);
        g.setColour (pal().dim);
        g.drawText (juce::String (db), scale.getX(), y - 6, 24, 12, juce::Justification::centredRight, false);
    }
}

void MeterStrip::paintBar (juce::Graphics& g, juce::Rectangle<int> well, const Bar& bar) const
{
    const auto rowAt = [&] (int height) { return well.withY (well.getBottom() - height); };
    drawOutlinedBox (g, well.toFloat(), 4.0f, pal().well, pal().line);

    // The inset keeps the fill off the outline, and leaves nothing to draw for a level 4 pixels
    // high or less.
    if (const auto level = rowAt (bar.levelHeight).withHeight (bar.levelHeight).reduced (2); ! level.isEmpty())
    {
        setVerticalGradient (g, level.toFloat(), pal().warn, pal().good);
        g.fillRect (level);
    }

    // Drawn after the level, so that the marks stay visible across a filled bar.
    for (const auto markDb : referenceMarksDb)
    {
        g.setColour (markDb == referenceMarksDb.front() ? pal().faint : pal().warn.withAlpha (0.5f));
        g.fillRect (rowAt (heightOf (markDb)).reduced (1, 0).withHeight (1));
    }

    // At height 0 the line would lie wholly below the well.
    if (bar.peakHeight > 0)
    {
        g.setColour (bar.peakIsHot ? pal().bad : pal().text);
        g.fillRect (rowAt (bar.peakHeight).reduced (2, 0).withHeight (2));
    }
}
} // namespace bv
