#pragma once

#include <juce_graphics/juce_graphics.h>

namespace bv
{
inline constexpr int minWindowWidth = 560;
inline constexpr int minWindowHeight = 520;
inline constexpr int maxWindowWidth = 4000;
inline constexpr int maxWindowHeight = 3000;

/** Where the window opens: in the middle of the work area, at the size it wants if that leaves a margin. */
inline juce::Rectangle<int> openingBounds (juce::Rectangle<int> wanted, juce::Rectangle<int> workArea)
{
    constexpr int spareWidth = 60;
    constexpr int spareHeight = 90;

    return workArea.withSizeKeepingCentre (
        std::max (std::min (wanted.getWidth(), workArea.getWidth() - spareWidth), minWindowWidth),
        std::max (std::min (wanted.getHeight(), workArea.getHeight() - spareHeight), minWindowHeight));
}
} // namespace bv
