#pragma once

namespace bv
{
/** How far a waveform view of the given width scrolls on each tick of a drag held at `pointerX`: nothing within the
    waveform, a creep just outside it, and 40 pixels at the most. Negative on the left.
*/
double edgeScrollPixels (int pointerX, int viewWidth) noexcept;

/** The same step in samples, not yet rounded. */
double edgeScrollSamples (int pointerX, int viewWidth, double samplesPerPixel) noexcept;
} // namespace bv
