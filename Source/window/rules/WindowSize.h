#pragma once

#include <juce_graphics/juce_graphics.h>

namespace bv
{
inline constexpr int minWindowWidth = 560;
inline constexpr int minWindowHeight = 520;
inline constexpr int maxWindowWidth = 4000;
inline constexpr int maxWindowHeight = 3000;

/** The size at which the window's content opens: the one it wants, if that leaves a margin in the work area. */
inline juce::Rectangle<int> openingSize (juce::Rectangle<int> wanted, juce::Rectangle<int> workArea)
{
    constexpr int spareWidth = 60;
    constexpr int spareHeight = 90;

    return { std::max (std::min (wanted.getWidth(), workArea.getWidth() - spareWidth), minWindowWidth),
             std::max (std::min (wanted.getHeight(), workArea.getHeight() - spareHeight), minWindowHeight) };
}
} // namespace bv
