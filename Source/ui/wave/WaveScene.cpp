#include "ui/wave/WaveScene.h"

#include "chapter/Peaks.h"

#include <algorithm>

namespace bv
{
namespace
{
/** The scene less what moves by itself while the transport runs. */
WaveScene stillPartOf (WaveScene scene)
{
    scene.playhead.reset();
    scene.liveTake.end = scene.liveTake.start;
    scene.viewport.scroll = 0;
    scene.viewport.extent = 0;
    scene.overview = {};
    return scene;
}

/** The columns of the live take that new audio has reached. They begin a little before its old end, where the pyramid
    had not yet finished its last bin.
*/
juce::Rectangle<int> growthOfLiveTake (const WaveScene& now, int64 endBefore)
{
    const auto left = now.viewport.pixelOf (std::min (endBefore, now.liveTake.end) - Peaks::samplesPerBin) - 2;
    const auto right = now.viewport.pixelOf (std::max (endBefore, now.liveTake.end)) + 1;

    return now.layout.lane.withX (left).withWidth (right - left).getIntersection (now.layout.lane);
}
} // namespace

juce::Rectangle<int> WaveScene::playheadBar() const noexcept
{
    constexpr int widthPixels = 2;
    return playhead ? layout.lane.withX (viewport.pixelOf (*playhead)).withWidth (widthPixels) : juce::Rectangle<int>();
}

juce::Rectangle<int> WaveScene::overviewFrame() const noexcept
{
    constexpr int narrowestPixels = 6;

    const auto left = overview.pixelOf (viewport.scroll);
    const auto right = overview.pixelOf (viewport.scroll + viewport.visibleSamples());

    // The view can be scrolled past the end, but its frame stays in the strip, clear of the arrow.
    const auto width = std::max (std::min (right, layout.strip.getRight()) - left, narrowestPixels);
    return layout.strip.withX (left).withWidth (width).constrainedWithin (layout.strip);
}

juce::RectangleList<int> WaveScene::changesSince (const WaveScene& before) const
{
    if (viewport.scroll != before.viewport.scroll || stillPartOf (*this) != stillPartOf (before))
        return layout.bounds;

    juce::RectangleList<int> changes;

    if (playheadBar() != before.playheadBar())
    {
        changes.add (before.playheadBar());
        changes.add (playheadBar());
    }

    if (liveTake != before.liveTake)
        changes.add (growthOfLiveTake (*this, before.liveTake.end));

    if (overview != before.overview)
        changes.add (layout.strip);

    return changes;
}
} // namespace bv
