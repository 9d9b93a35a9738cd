#pragma once

#include "chapter/Segment.h"

namespace bv
{
/** The stretch of the timeline that a row of pixel columns shows, and the ways of moving it. A plain value: every
    move answers a new viewport, already held within bounds. An x is in the waveform view's coordinates, where the
    first column lies at the margin.
*/
struct WaveViewport
{
    static constexpr double closestZoom = 0.05;

    int64 scroll = 0; ///< The sample in the first column.
    double samplesPerPixel = 1.0;
    int width = 0;    ///< In columns.
    int64 extent = 0; ///< The length of all that there is to show.

    int64 visibleSamples() const noexcept;

    /** Held to a little beyond each side, so that it fits an int however far away the sample is. */
    double xOf (int64 sample) const noexcept;

    /** The pixel that a sample falls in, and the pixel boundary nearest to it. */
    int pixelOf (int64 sample) const noexcept;
    int nearestPixelOf (int64 sample) const noexcept;

    /** Never negative. */
    int64 sampleAt (int x) const noexcept;

    /** Zoomed no further out than the extent, whose end may come no further left than a quarter of the width. */
    WaveViewport clamped() const noexcept;

    WaveViewport fitted() const noexcept;
    WaveViewport scrolledTo (int64 sample) const noexcept;

    /** With the extent's end three quarters of the way across. */
    WaveViewport scrolledToEnd() const noexcept;

    /** Centred on the place that an x stands for in the overview strip. */
    WaveViewport centredOnOverview (int x) const noexcept;

    /** With `factor` times as many samples to a pixel, and the sample under x still there. */
    WaveViewport zoomedAbout (int x, double factor) const noexcept;

    /** With a sample in the first two thirds. Scrolls by whole pixels, so that a cached picture need only shift. */
    WaveViewport following (int64 sample) const noexcept;

    /** The whole extent across the same width. `previous` is kept while it is right to within a fraction of a pixel,
        so that a take that lengthens the extent does not have the overview redrawn on every frame.
    */
    WaveViewport overview (const WaveViewport& previous) const noexcept;

    bool operator== (const WaveViewport&) const = default;
};
} // namespace bv
