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
double tickStepSeconds (double visibleSeconds)
{
    constexpr std::array steps { 0.1,  0.25, 0.5,   1.0,   2.0,   5.0,   10.0,  15.0,
                                 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0 };
    constexpr double mostTicksAcross = 8.0;

    const auto step = std::ranges::lower_bound (steps, visibleSeconds / mostTicksAcross);
    return step == steps.end() ? steps.back() : *step;
}

void paintLabel (juce::Graphics& g, const RulerTick& tick, juce::Rectangle<int> bounds)
{
    const juce::Rectangle area (tick.x + 3, 4, 60, 16);

    if (! g.clipRegionIntersects (area))
        return;

    // Half a time reads as a different time, so one that the view's edge would cut is left out.
    const auto font = monoFont (10.0f);

    if (area.getX() + textWidth (font, tick.label) < bounds.getRight())
        drawTextLine (g, area, tick.label, pal().dim, font);
}
} // namespace

std::vector<RulerTick> rulerTicks (const WaveViewport& viewport, double rate)
{
    const auto step = tickStepSeconds (viewport.width * viewport.samplesPerPixel / rate);
    std::vector<RulerTick> ticks;

    for (auto count = std::floor (static_cast<double> (viewport.scroll) / rate / step);; ++count)
    {
        const auto seconds = count * step;
        const auto x = viewport.xOf (std::llround (seconds * rate));

        if (x > WaveLayout::margin + viewport.width)
            return ticks;

        if (x >= 0.0)
            ticks.push_back ({ static_cast<int> (x), minutesAndSecondsText (seconds, step < 1.0 ? 1 : 0) });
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
