/*
 * Turns how far a drag has gone past either side of the lane into a signed scroll step, first in
 * pixels and then, through the zoom, in samples.
 */
#include "ui/wave/EdgeScroll.h"

#include "ui/wave/WaveLayout.h"

#include <algorithm>
#include <cmath>

namespace bv
{
double edgeScrollPixels (int pointerX, int viewWidth) noexcept
{
    constexpr double slowestPixels = 1.5;
    constexpr double fastestPixels = 40.0;
    constexpr double pixelsPerPixelOfOvershoot = 0.35;

    const auto lane = WaveLayout (viewWidth, 0).lane;
    const double overshoot = pointerX - std::clamp (pointerX, lane.getX(), lane.getRight());

    if (overshoot == 0.0)
        return 0.0;

    // Ten pixels past a side give 1.5 + 3.5 = 5 pixels, and from 110 on the step stays at 40.
    const auto step = std::min (slowestPixels + pixelsPerPixelOfOvershoot * std::abs (overshoot), fastestPixels);
    return std::copysign (step, overshoot);
}

double edgeScrollSamples (int pointerX, int viewWidth, double samplesPerPixel) noexcept
{
    return edgeScrollPixels (pointerX, viewWidth) * samplesPerPixel;
}
} // namespace bv
