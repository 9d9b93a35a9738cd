/*
 * Keeps a picture of the chapter's columns and redraws as few of them as it can. paint calls
 * update, which compares the viewport, the size and the chapter's version with those of the last
 * drawing. shiftTo then moves the pixels that can be kept, and drawColumns fills in the rest. The
 * cached values describe what the image holds, so they change only once it has been drawn.
 */
#include "ui/wave/WaveformImage.h"

#include "chapter/Chapter.h"
#include "ui/wave/WaveColumns.h"

#include <cmath>

namespace bv
{
WaveformImage::WaveformImage (const Chapter& chapterToShow, ColumnStyle styleToUse)
    : chapter (chapterToShow),
      style (styleToUse)
{
}

juce::Range<int> WaveformImage::update (const WaveViewport& viewport, int height)
{
    if (viewport.width <= 0 || height <= 0)
        return {};

    // Read before the segments: an edit that lands in between then costs one more drawing, not a stale picture.
    const auto version = chapter.version.load();
    const auto sizeFits = image.getBounds() == juce::Rectangle (viewport.width, height);

    // The new image's pixels are left uninitialised. That does no harm, since a change of size
    // makes every column stale and drawColumns clears them before drawing.
    if (! sizeFits)
        image = juce::Image (juce::Image::ARGB, viewport.width, height, false);

    const auto onlyScrolled = sizeFits && version == cachedVersion && viewport.samplesPerPixel == cachedSamplesPerPixel;
    const auto stale = onlyScrolled ? shiftTo (viewport) : juce::Range (0, viewport.width);

    if (! stale.isEmpty())
        drawColumns (viewport, stale);

    // Stored last, because shiftTo needs the scroll that the old pixels were drawn at.
    cachedScroll = viewport.scroll;
    cachedSamplesPerPixel = viewport.samplesPerPixel;
    cachedVersion = version;
    return stale;
}

void WaveformImage::paint (juce::Graphics& g, juce::Rectangle<int> area, const WaveViewport& viewport)
{
    // Leaves the cache as it was. The next visible paint compares against that older state and
    // catches up in one go.
    if (! g.clipRegionIntersects (area))
        return;

    update (viewport, area.getHeight());
    // Images are drawn with the context's current opacity, which earlier drawing may have lowered.
    g.setOpacity (1.0f);
    g.drawImageAt (image, area.getX(), area.getY());
}

/** Moves whatever is still of use to its new place, and answers the columns that this leaves to be drawn. */
juce::Range<int> WaveformImage::shiftTo (const WaveViewport& viewport)
{
    constexpr double unnoticeablePixels = 0.01;

    const auto exactShift = static_cast<double> (cachedScroll - viewport.scroll) / viewport.samplesPerPixel;
    const auto wholeShift = std::round (exactShift);

    // A shift of 2.4 pixels would put every column out of place, and one of the full width or more
    // leaves nothing to keep; both mean drawing everything.
    if (std::abs (exactShift - wholeShift) > unnoticeablePixels || std::abs (wholeShift) >= viewport.width)
        return { 0, viewport.width };

    const auto shift = static_cast<int> (wholeShift);

    if (shift == 0)
        return {};

    // Scrolling from 1000 to 1300 at 100 samples per pixel is a shift of -3: the pixels move three
    // columns left, and in a width of 800 the columns from 797 up to 800 are left to draw.
    image.moveImageSection (std::max (shift, 0), 0, std::max (-shift, 0), 0, viewport.width - std::abs (shift),
                            image.getHeight());
    return shift > 0 ? juce::Range (0, shift) : juce::Range (viewport.width + shift, viewport.width);
}

void WaveformImage::drawColumns (const WaveViewport& viewport, juce::Range<int> range)
{
    WaveColumns columns (viewport, range);
    columns.addChapter (chapter);

    // Wipes only the stale columns, which still hold old pixels after a shift; the neighbours that
    // were kept stay untouched.
    image.clear ({ range.getStart(), 0, range.getLength(), image.getHeight() });
    juce::Graphics g (image);
    style (g, image.getBounds(), columns);
}
} // namespace bv
