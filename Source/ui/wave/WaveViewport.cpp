/*
 * Converts between samples and pixel columns, and works out new positions and zooms for a
 * viewport. Scrolling, centring and zooming end in scrolledTo, and that in clamped, which is where
 * the bounds are kept. following and overview may instead hand back a viewport unchanged, which
 * lets a cached picture be used again.
 */
#include "ui/wave/WaveViewport.h"

#include "ui/wave/WaveLayout.h"

#include <algorithm>
#include <cmath>

namespace bv
{
namespace
{
int64 samplesIn (int pixels, double samplesPerPixel) noexcept
{
    // The cast drops the fraction towards zero: 3 pixels at 2.5 samples each make 7 samples, and
    // -3 make -7.
    return static_cast<int64> (pixels * samplesPerPixel);
}
} // namespace

int64 WaveViewport::visibleSamples() const noexcept
{
    return samplesIn (width, samplesPerPixel);
}

double WaveViewport::xOf (int64 sample) const noexcept
{
    constexpr double wellOutOfSightPixels = 1000.0;

    const auto column = static_cast<double> (sample - scroll) / samplesPerPixel;
    return std::clamp (column, -wellOutOfSightPixels, width + wellOutOfSightPixels) + WaveLayout::margin;
}

int WaveViewport::pixelOf (int64 sample) const noexcept
{
    return static_cast<int> (std::floor (xOf (sample)));
}

int WaveViewport::nearestPixelOf (int64 sample) const noexcept
{
    return static_cast<int> (std::lround (xOf (sample)));
}

int64 WaveViewport::sampleAt (int x) const noexcept
{
    return std::max<int64> (scroll + samplesIn (x - WaveLayout::margin, samplesPerPixel), 0);
}

WaveViewport WaveViewport::clamped() const noexcept
{
    // A width of zero, as before the first layout, must not become a divisor.
    const auto columns = std::max (width, 1);
    // The floor of 1.0 keeps the upper limit above closestZoom, as std::clamp requires, even for
    // an empty extent. It also means that 400 samples across 800 columns fill only half of them.
    const auto furthestZoom = std::max (static_cast<double> (extent) / columns, 1.0);

    auto result = *this;
    result.samplesPerPixel = std::clamp (samplesPerPixel, closestZoom, furthestZoom);

    // Needs the zoom already clamped. With an extent of 100000 and 800 columns at 100 samples
    // each, 80000 are visible and the last scroll is 100000 - 20000 = 80000.
    const auto lastScroll = std::max<int64> (extent - samplesIn (columns, result.samplesPerPixel) / 4, 0);
    result.scroll = std::clamp<int64> (scroll, 0, lastScroll);
    return result;
}

WaveViewport WaveViewport::fitted() const noexcept
{
    return WaveViewport { 0, static_cast<double> (extent) / std::max (width, 1), width, extent }.clamped();
}

WaveViewport WaveViewport::scrolledTo (int64 sample) const noexcept
{
    return WaveViewport { sample, samplesPerPixel, width, extent }.clamped();
}

WaveViewport WaveViewport::scrolledToEnd() const noexcept
{
    return scrolledTo (extent - visibleSamples() + visibleSamples() / 4);
}

WaveViewport WaveViewport::centredOnOverview (int x) const noexcept
{
    const auto fraction = std::clamp (static_cast<double> (x - WaveLayout::margin) / std::max (width, 1), 0.0, 1.0);
    // May be negative near the start of the strip; scrolledTo brings it back to 0.
    return scrolledTo (static_cast<int64> (static_cast<double> (extent) * fraction) - visibleSamples() / 2);
}

WaveViewport WaveViewport::zoomedAbout (int x, double factor) const noexcept
{
    const auto column = x - WaveLayout::margin;
    const auto anchor = scroll + samplesIn (column, samplesPerPixel);
    // Clamped before its zoom is used below, so that a zoom stopped at a limit does not push the
    // view sideways. From scroll 0 at 10 samples per pixel, column 100 holds sample 1000; a factor
    // of 0.6 gives 6 per pixel and a scroll of 1000 - 600 = 400, which leaves sample 1000 in
    // column 100.
    const auto zoomed = WaveViewport { scroll, samplesPerPixel * factor, width, extent }.clamped();

    return zoomed.scrolledTo (anchor - samplesIn (column, zoomed.samplesPerPixel));
}

WaveViewport WaveViewport::following (int64 sample) const noexcept
{
    const auto twoThirds = 2 * visibleSamples() / 3;

    if (scroll <= sample && sample <= scroll + twoThirds)
        return *this;

    // Rounded down to a whole number of pixels from the timeline's start. With 900 samples visible
    // at 3 per pixel, following sample 1000 leaves 400, or 133.3 pixels, so the scroll becomes 133
    // * 3 = 399.
    const auto pixels = std::floor (static_cast<double> (std::max<int64> (sample - twoThirds, 0)) / samplesPerPixel);
    return scrolledTo (std::llround (pixels * samplesPerPixel));
}

WaveViewport WaveViewport::overview (const WaveViewport& previous) const noexcept
{
    constexpr double tolerancePixels = 0.25;

    // Measured from the extent that was last fitted, so small growths add up until they count. At
    // 100 samples per pixel, 24 more samples make 0.24 pixels and keep the previous viewport; 25
    // bring a new one.
    const auto errorPixels = static_cast<double> (std::abs (extent - previous.extent)) / previous.samplesPerPixel;
    return previous.width == width && errorPixels < tolerancePixels ? previous : fitted();
}
} // namespace bv
