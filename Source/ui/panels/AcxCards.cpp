/*
 * Turns the measured levels of a result into cards and paints them in a row. acxCardsFor() fixes
 * value, verdict and hint, and the painting only shows them, so the verdict comes from the acx
 * functions and not from the rounded figures on the card.
 */
#include "ui/panels/AcxCards.h"

#include "ui/panels/PanelParts.h"
#include "ui/theme/Theme.h"

#include <algorithm>

namespace bv
{
namespace
{
// Rounds to whole decibels for the hint alone: a limit of -3.0 reads "-3".
juce::String limitText (double limitDb)
{
    return juce::String (juce::roundToInt (limitDb));
}

juce::String ceilingText (double limitDb)
{
    return "at or below " + limitText (limitDb);
}

void paintLamp (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle (10.0f, 10.0f).withCentre (centre));
    // The glow has the same colour at about a quarter of full alpha, and reaches 4 pixels beyond
    // the lamp on every side.
    g.setColour (colour.withAlpha (juce::uint8 { 0x40 }));
    g.fillEllipse (juce::Rectangle (18.0f, 18.0f).withCentre (centre));
}

void paintCard (juce::Graphics& g, juce::Rectangle<int> area, const AcxCard& card)
{
    drawWell (g, area.toFloat(), 9.0f);

    auto content = area.reduced (14, 6);
    const auto lampArea = content.removeFromLeft (20).withWidth (10);
    paintLamp (g, lampArea.getCentre().toFloat(), card.passes ? pal().good : pal().bad);

    drawLabel (g, content.removeFromTop (14), card.title, pal().dim, 10.0f, juce::Justification::centredLeft);
    // One decimal place is shown, so -60.04 reads "-60.0 dB". The lamp follows `passes`, which was
    // decided on the unrounded level.
    panel::drawFittedLine (g, content.removeFromTop (22), juce::String (card.valueDb, 1) + " dB", pal().text,
                           monoFont (17.0f));
    panel::drawFittedLine (g, content, card.hint, pal().faint, uiFont (10.5f), juce::Justification::topLeft);
}
} // namespace

std::vector<AcxCard> acxCardsFor (const AcxResult& result)
{
    std::vector<AcxCard> cards { { "RMS", result.rmsDb, acx::rmsPasses (result),
                                   limitText (acx::minRmsDb) + " to " + limitText (acx::maxRmsDb) },
                                 { "PEAK", result.peakDb, acx::peakPasses (result), ceilingText (acx::maxPeakDb) },
                                 { "NOISE FLOOR", result.floorDb, acx::floorPasses (result),
                                   ceilingText (acx::maxFloorDb) } };

    // One card stands for both ends and shows the louder: with a head of -62 and a tail of -58 it
    // says -58.
    if (acx::headAndTailMeasured (result))
        cards.push_back ({ "HEAD / TAIL", std::max (result.headRmsDb, result.tailRmsDb),
                           acx::headAndTailAreQuiet (result), ceilingText (acx::maxHeadTailRmsDb) });

    return cards;
}

// Needs at least one card, because the width is divided by their number. acxCardsFor() gives three
// or four.
void paintAcxCards (juce::Graphics& g, juce::Rectangle<int> row, const std::vector<AcxCard>& cards)
{
    constexpr int narrowestPitch = 140;
    constexpr int gap = 10;

    // The pitch covers a card and its gap. Four cards in 600 get 150 each, so they are 140 wide.
    // In 400 the minimum of 140 applies: two cards are 130 wide, the third gets the remaining 120,
    // and the loop ends before the fourth.
    const auto pitch = std::max (row.getWidth() / static_cast<int> (cards.size()), narrowestPitch);

    for (const auto& card : cards)
    {
        if (row.isEmpty())
            break;

        paintCard (g, row.removeFromLeft (pitch - gap), card);
        row.removeFromLeft (gap);
    }
}
} // namespace bv
