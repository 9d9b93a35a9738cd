#pragma once

#include "ui/wave/WaveLayout.h"
#include "ui/wave/WaveViewport.h"

#include <optional>

namespace bv
{
enum class SelectionEdge
{
    none,
    start,
    end
};

enum class OverviewArrow
{
    none,
    left,
    right
};

/** Everything that the waveform view's picture depends on, at one moment. Comparing two says what to repaint. */
struct WaveScene
{
    WaveLayout layout;
    WaveViewport viewport; ///< The lane's.
    WaveViewport overview; ///< The strip's.

    int chapterVersion = -1;
    double rate = 1.0;
    bool nothingToShow = true;

    SampleRange selection;
    int64 cursor = 0;
    SelectionEdge handle = SelectionEdge::none; ///< The edge that is dragged, or else under the pointer.
    bool draggingHandle = false;
    OverviewArrow litArrow = OverviewArrow::none;

    std::optional<int64> playhead; ///< The position being heard; none while the transport is idle.
    bool recording = false;
    SampleRange liveTake; ///< Empty while no take runs.

    /** Empty when there is no playhead. */
    juce::Rectangle<int> playheadBar() const noexcept;

    /** The part of the strip that stands for what is in view. */
    juce::Rectangle<int> overviewFrame() const noexcept;

    /** What has to be painted again to turn a picture of `before` into a picture of this. */
    juce::RectangleList<int> changesSince (const WaveScene& before) const;

    bool operator== (const WaveScene&) const = default;
};
} // namespace bv
