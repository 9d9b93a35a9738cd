#pragma once

#include "ui/wave/WaveScene.h"
#include "ui/wave/WaveformImage.h"

namespace bv
{
/** Paints the strip under the waveform: the whole chapter in small, a frame around the part that is in view, and an
    arrow at each end. The chapter's picture is cached.
*/
class OverviewStrip
{
public:
    explicit OverviewStrip (const Chapter&);

    void paint (juce::Graphics&, const WaveScene&);

private:
    WaveformImage image;
};
} // namespace bv
