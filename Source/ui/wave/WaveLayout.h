#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace bv
{
/** Where the parts of a waveform view of a given size lie. */
struct WaveLayout
{
    static constexpr int margin = 14;
    static constexpr int rulerHeight = 20;
    static constexpr int stripHeight = 34;
    static constexpr int gapAboveStrip = 8;

    WaveLayout() = default;

    WaveLayout (int width, int height) noexcept : bounds (width, height)
    {
        auto content = bounds.reduced (margin);

        strip = content.removeFromBottom (stripHeight);
        leftArrow = strip.withX (0).withWidth (margin);
        rightArrow = leftArrow.withX (strip.getRight());
        lane = { margin, margin + rulerHeight, content.getWidth(),
                 std::max (content.getHeight() - rulerHeight - gapAboveStrip, 0) };
    }

    /** The overview strip with both its arrows. */
    juce::Rectangle<int> stripRow() const noexcept { return strip.expanded (margin, 0); }

    bool operator== (const WaveLayout&) const = default;

    juce::Rectangle<int> bounds;
    juce::Rectangle<int> lane;  ///< The waveform, under the ruler's labels.
    juce::Rectangle<int> strip; ///< The overview of the whole chapter.
    juce::Rectangle<int> leftArrow, rightArrow;
};
} // namespace bv
