#include "ui/wave/Ruler.h"

#include "ui/theme/Theme.h"
#include "ui/wave/TimeText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bv
{
namespace
{
constexpr int labelOffsetPixels = 3;
constexpr int labelBoxWidth = 60;

juce::Font labelFont()
{
    return monoFont (10.0f);
}

juce::String labelOf (double seconds, double stepSeconds)
{
    return minutesAndSecondsText (seconds, stepSeconds < 1.0 ? 1 : 0);
}

/** The round steps, from a tenth of a second up. Past the half hour they go on in hours, one, two and five times a
    power of ten, so that there is a step for a chapter of any length.
*/
double roundStepSeconds (std::size_t index)
{
    constexpr std::array steps { 0.1,  0.25, 0.5,   1.0,   2.0,   5.0,   10.0,  15.0,
                                 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0 };
    constexpr std::array hours { 1.0, 2.0, 5.0 };
    constexpr double secondsPerHour = 3600.0;

    if (index < steps.size())
        return steps[index];

    const auto beyond = index - steps.size();
    return secondsPerHour * hours[beyond % hours.size()] * std::pow (10.0, static_cast<double> (beyond / hours.size()));
}

/** The first round step that puts no more than about eight ticks across the view, and leaves room between labels as
    wide as the one at the view's end, the widest.
*/
double tickStepSeconds (const WaveViewport& viewport, double rate)
{
    constexpr double mostTicksAcross = 8.0;
    constexpr float gapBetweenLabelsPixels = 8.0f;
    constexpr std::size_t beyondAnyLength = 60; // Some 10^15 hours: only a view with no width at all gets there.

    const auto visibleSeconds = viewport.width * viewport.samplesPerPixel / rate;
    const auto lastSeconds = static_cast<double> (viewport.scroll) / rate + visibleSeconds;
    const auto pixelsPerSecond = rate / viewport.samplesPerPixel;
    const auto font = labelFont();

    for (std::size_t index = 0; index < beyondAnyLength; ++index)
    {
        const auto step = roundStepSeconds (index);

        if (step >= visibleSeconds / mostTicksAcross
            && step * pixelsPerSecond >= textWidth (font, labelOf (lastSeconds, step)) + gapBetweenLabelsPixels)
            return step;
    }

    return roundStepSeconds (beyondAnyLength);
}

void paintLabel (juce::Graphics& g, const RulerTick& tick, juce::Rectangle<int> bounds)
{
    const auto font = labelFont();
    const auto width = textWidth (font, tick.label);
    const juce::Rectangle area (tick.x + labelOffsetPixels, 4,
                                std::max (labelBoxWidth, juce::roundToInt (std::ceil (width))), 16);

    if (! g.clipRegionIntersects (area))
        return;

    // Half a time reads as a different time, so one that the view's edge would cut is left out.
    if (area.getX() + width < bounds.getRight())
        drawTextLine (g, area, tick.label, pal().dim, font);
}
} // namespace

std::vector<RulerTick> rulerTicks (const WaveViewport& viewport, double rate)
{
    const auto step = tickStepSeconds (viewport, rate);
    std::vector<RulerTick> ticks;

    for (auto count = std::floor (static_cast<double> (viewport.scroll) / rate / step);; ++count)
    {
        const auto seconds = count * step;
        const auto x = viewport.xOf (std::llround (seconds * rate));

        if (x > WaveLayout::margin + viewport.width)
            return ticks;

        if (x >= 0.0)
            ticks.push_back ({ static_cast<int> (x), labelOf (seconds, step) });
    }
}

void paintRuler (juce::Graphics& g, const WaveScene& scene)
{
    const auto lane = scene.layout.lane;

    for (const auto& tick : rulerTicks (scene.viewport, scene.rate))
    {
        g.setColour (pal().faint);
        g.fillRect (lane.withX (tick.x).withWidth (1));
        paintLabel (g, tick, scene.layout.bounds);
    }
}
} // namespace bv
