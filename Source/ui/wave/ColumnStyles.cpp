/*
 * Paints a waveform one pixel column at a time, in two styles. Each style passes fillColumns() its
 * padding, its colours and a function that turns a column into a pair of levels, and fillColumns()
 * does the skipping, limiting and scaling for both.
 */
#include "ui/wave/ColumnStyles.h"

#include "ui/theme/Theme.h"
#include "ui/wave/WaveColumns.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace bv
{
namespace
{
using Levels = std::optional<juce::Range<float>>;

// The colours for columns that are not yet mastered and for those that are.
struct Ink
{
    juce::Colour raw, mastered;
};

/** Fills each column that has audio between the two levels that `levelsOf` gives it. Silence is a hairline. */
void fillColumns (juce::Graphics& g, juce::Rectangle<int> area, float paddingPixels, Ink ink,
                  const WaveColumns& columns, Levels (*levelsOf) (const WaveColumn&))
{
    const auto middle = static_cast<float> (area.getCentreY());
    // In an area 104 high with a padding of 2, full scale is 50 pixels either side of the middle,
    // so levels of -0.5 and 0.5 give a bar 50 high.
    const auto fullScalePixels = 0.5f * static_cast<float> (area.getHeight()) - paddingPixels;

    for (auto index = columns.range().getStart(); index < columns.range().getEnd(); ++index)
    {
        const auto& column = columns[index];
        const auto levels = column.isEmpty() ? std::nullopt : levelsOf (column);

        if (! levels)
            continue;

        // With the limit first, these also turn a sample that is not a number into one that can be drawn.
        const auto top = std::max (-1.0f, std::min (1.0f, levels->getEnd()));
        // Comparisons with NaN are false, so the inner call keeps its limit: two NaN levels become
        // 1 and -1, a bar of full height.
        const auto bottom = std::min (1.0f, std::max (-1.0f, levels->getStart()));

        g.setColour (column.isMastered() ? ink.mastered : ink.raw);
        g.fillRect (static_cast<float> (area.getX() + index), middle - top * fullScalePixels, 1.0f,
                    std::max ((top - bottom) * fullScalePixels, 1.0f));
    }
}

Levels peakLevels (const WaveColumn& column)
{
    return juce::Range (column.min, column.max);
}

Levels rmsLevels (const WaveColumn& column)
{
    const auto rms = column.rms();
    // Without a level the column is skipped, so silence keeps the hairline from the peak pass.
    return rms > 0.0f ? Levels ({ -rms, rms }) : std::nullopt;
}

Levels envelopeLevels (const WaveColumn& column)
{
    // Mirrors the larger side: a column from -0.2 to 0.6 is drawn from -0.6 to 0.6.
    const auto amplitude = std::max (std::abs (column.min), std::abs (column.max));
    return juce::Range (-amplitude, amplitude);
}
} // namespace

void drawPeaksAndRms (juce::Graphics& g, juce::Rectangle<int> area, const WaveColumns& columns)
{
    constexpr float paddingPixels = 2.0f;
    const Ink peakInk { pal().blue.darker (0.35f), pal().amber.darker (0.45f) };
    const Ink rmsInk { pal().blue.brighter (0.35f), pal().amber.brighter (0.15f) };

    // The peaks go first, because they would cover the brighter RMS bars.
    fillColumns (g, area, paddingPixels, peakInk, columns, peakLevels);
    fillColumns (g, area, paddingPixels, rmsInk, columns, rmsLevels);
}

void drawEnvelope (juce::Graphics& g, juce::Rectangle<int> area, const WaveColumns& columns)
{
    constexpr float paddingPixels = 3.0f;
    const Ink ink { pal().blue.withAlpha (juce::uint8 { 0xa6 }), pal().amber.withAlpha (juce::uint8 { 0xa6 }) };

    fillColumns (g, area, paddingPixels, ink, columns, envelopeLevels);
}
} // namespace bv
