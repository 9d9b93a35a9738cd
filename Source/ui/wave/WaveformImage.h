#pragma once

#include "ui/wave/ColumnStyles.h"
#include "ui/wave/WaveViewport.h"

#include <juce_graphics/juce_graphics.h>

namespace bv
{
class Chapter;

/** A cached picture of the chapter through a viewport. It is drawn afresh after an edit, a zoom or a change of size;
    a scroll by whole pixels shifts it and draws only the columns that come into view.
*/
class WaveformImage
{
public:
    WaveformImage (const Chapter&, ColumnStyle);

    /** Brings the picture up to date, and answers the columns that had to be drawn. */
    juce::Range<int> update (const WaveViewport&, int height);

    /** Brings it up to date and draws it over an area as wide as the viewport. */
    void paint (juce::Graphics&, juce::Rectangle<int> area, const WaveViewport&);

private:
    juce::Range<int> shiftTo (const WaveViewport&);
    void drawColumns (const WaveViewport&, juce::Range<int>);

    const Chapter& chapter;
    const ColumnStyle style;

    juce::Image image;
    int64 cachedScroll = 0;
    double cachedSamplesPerPixel = 0.0;
    int cachedVersion = -1;
};
} // namespace bv
