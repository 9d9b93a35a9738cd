#pragma once

#include "operations/Acx.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace bv
{
/** One measured level of an exported file, beside what ACX wants of it. */
struct AcxCard
{
    juce::String title;
    double valueDb = 0.0;
    bool passes = false;
    juce::String hint;
};

/** RMS, peak and noise floor, and the head and tail when they were measured. */
std::vector<AcxCard> acxCardsFor (const AcxResult&);

/** Draws the cards side by side, each with a green or a red lamp. */
void paintAcxCards (juce::Graphics&, juce::Rectangle<int> row, const std::vector<AcxCard>&);
} // namespace bv
