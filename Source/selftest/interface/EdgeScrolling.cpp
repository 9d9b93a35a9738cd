/*
 * Checks how far the waveform scrolls per tick when the pointer is dragged beyond its sides.
 * stepAt() fixes the view at 600 pixels, so each case varies only the pointer's position; the last
 * one turns to samples and varies the zoom.
 */
#include "selftest/Groups.h"

#include "selftest/fixtures/Measures.h"
#include "ui/wave/EdgeScroll.h"

namespace bv::selftest
{
namespace
{
constexpr int viewWidth = 600;
// The edges lie 14 pixels inside the view, so scrolling starts before the pointer has left the
// component.
constexpr int leftEdge = 14, rightEdge = viewWidth - 14;
constexpr int farAway = 1000;

double stepAt (int pointerX)
{
    return edgeScrollPixels (pointerX, viewWidth);
}
} // namespace

void edgeScrolling (Report& report)
{
    report.check (stepAt (viewWidth / 2) == 0.0, "inside the waveform nothing scrolls");
    report.check (stepAt (leftEdge) == 0.0 && stepAt (rightEdge) == 0.0,
                  "and right on either edge nothing scrolls either -- the edge is still inside the window");

    const auto creep = stepAt (rightEdge + 1), rush = stepAt (rightEdge + farAway);
    report.check (creep > 0.0, "one pixel past the right-hand edge moves something: {:.2f} pixels", creep);
    report.check (isWithin (creep, 1.85, 1.0e-6),
                  "but barely -- at the edge it creeps, so the end you are placing does not shoot off");
    // An exact comparison, because a pointer 1000 pixels out has to meet the cap itself and not
    // merely come near it.
    report.check (rush == 40.0, "a hand at the far side of the screen is held to forty pixels a tick: {:.1f}", rush);
    report.check (rush > creep,
                  "and it is much faster than at the edge, which is the whole point of pushing further out");

    report.check (stepAt (leftEdge - 1) < 0.0, "past the left-hand edge it goes the other way");
    report.check (stepAt (leftEdge - 1) == -creep && stepAt (leftEdge - farAway) == -rush,
                  "by the same amount for the same overshoot: backwards through a chapter is not a different gesture "
                  "than forwards");

    const auto samplesAtZoom = [] (double samplesPerPixel)
    { return edgeScrollSamples (rightEdge + 30, viewWidth, samplesPerPixel); };
    // Both calls use a pointer 30 pixels past the edge, so only the zoom differs. 4096 against 4
    // samples per pixel is a factor of 1024, a power of two, which scales a double without
    // rounding, so the ratio can be compared exactly.
    const auto ratio = samplesAtZoom (4.0 * 1024.0) / samplesAtZoom (4.0);
    report.check (ratio == 1024.0,
                  "the step is the same distance ON SCREEN at every zoom -- a thousand times more samples when each "
                  "pixel is worth a thousand more: {:.1f}",
                  ratio);
}
} // namespace bv::selftest
