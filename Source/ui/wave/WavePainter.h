#pragma once

#include "ui/wave/OverviewStrip.h"
#include "ui/wave/WaveScene.h"
#include "ui/wave/WaveformImage.h"

namespace bv
{
class Peaks;

/** Turns a scene into pixels, and keeps the cached pictures that make that cheap. Its cost follows the clip region. */
class WavePainter
{
public:
    explicit WavePainter (const Chapter&);

    /** `livePeaks` is the pyramid of the take being recorded, or null. */
    void paint (juce::Graphics&, const WaveScene&, const Peaks* livePeaks);

private:
    WaveformImage segmentImage;
    OverviewStrip overview;
};
} // namespace bv
