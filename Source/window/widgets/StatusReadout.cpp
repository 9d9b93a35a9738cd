/*
 * Paints a progress bar while the status carries a busy text, and three pass-or-fail lamps
 * otherwise. show keeps the latest status and asks for a repaint, and paint chooses between the
 * two views. The lamps come from a table of cards, so that one painting function serves all three
 * measurements.
 */
#include "window/widgets/StatusReadout.h"

#include "ui/theme/Theme.h"

#include <array>

namespace bv
{
namespace
{
struct Card
{
    const char* label;
    // A pointer to a member, which paintCard applies to the result to read this card's level.
    double AcxResult::*levelDb;
    bool (*passes) (const AcxResult&);
    juce::String requirement;
};

std::array<Card, 3> cards()
{
    // Limits are shown in whole decibels, so one of -3.4 would read -3.
    const auto text = [] (double db) { return juce::String (juce::roundToInt (db)); };

    return { Card { "RMS", &AcxResult::rmsDb, acx::rmsPasses, text (acx::minRmsDb) + " to " + text (acx::maxRmsDb) },
             Card { "PEAK", &AcxResult::peakDb, acx::peakPasses, "at or below " + text (acx::maxPeakDb) },
             Card { "NOISE FLOOR", &AcxResult::floorDb, acx::floorPasses, "at or below " + text (acx::maxFloorDb) } };
}

void paintCard (juce::Graphics& g, juce::Rectangle<int> area, const Card& card, const std::optional<AcxResult>& result)
{
    const auto& p = pal();
    // The test needs a result to look at, so its absence is settled first.
    g.setColour (! result ? p.line : card.passes (*result) ? p.good : p.bad);
    g.fillEllipse (area.removeFromLeft (18).withWidth (10).withSizeKeepingCentre (10, 10).toFloat());

    const auto value = result ? juce::String ((*result).*card.levelDb, 1) + " dB" : "--";
    drawLabel (g, area.removeFromTop (14), card.label, p.dim, 10.0f, juce::Justification::centredLeft);
    drawTextLine (g, area.removeFromTop (20), value, result ? p.text : p.faint, monoFont (16.0f));
    drawTextLine (g, area, card.requirement, p.faint, uiFont (10.0f), juce::Justification::topLeft);
}
} // namespace

void StatusReadout::show (const Status& status)
{
    if (std::exchange (shown, status) != status)
        repaint();
}

void StatusReadout::paint (juce::Graphics& g)
{
    if (shown.busyText.isNotEmpty())
        paintProgress (g);
    else
        paintLamps (g);
}

void StatusReadout::paintProgress (juce::Graphics& g) const
{
    auto area = getLocalBounds().removeFromLeft (420);
    // The cast cuts off the fraction, so 0.999 reads 99% and 100% waits for the end.
    const auto percent = static_cast<int> (100.0 * shown.progress);
    drawTextLine (g, area.removeFromTop (20), shown.busyText + "  " + juce::String (percent) + "%", pal().text,
                  uiFont (13.0f, true));

    const auto track = area.withTrimmedTop (4).withHeight (6);
    g.setColour (pal().well);
    g.fillRoundedRectangle (track.toFloat(), 3.0f);
    g.setColour (pal().amber);
    // Progress is taken as a fraction from 0 to 1: 0.5 fills 210 pixels of a 420-pixel track.
    g.fillRoundedRectangle (track.withWidth (static_cast<int> (track.getWidth() * shown.progress)).toFloat(), 3.0f);
}

void StatusReadout::paintLamps (juce::Graphics& g) const
{
    constexpr int gap = 8;

    auto area = getLocalBounds();
    drawLabel (g, area.removeFromLeft (labelWidth).withTrimmedTop (2), "ACX", pal().dim, 11.0f,
               juce::Justification::centredLeft);

    const auto cardWidth = std::max (area.getWidth() / 3, narrowestCard) - gap;

    for (const auto& card : cards())
    {
        // A card that does not fit whole is left out. With 300 pixels after the label, cards are
        // 112 - 8 = 104 wide; two fit with their gaps, and the 76 pixels left hold no third.
        if (area.getWidth() >= cardWidth)
            paintCard (g, area.removeFromLeft (cardWidth), card, shown.measurement);

        area.removeFromLeft (gap);
    }
}
} // namespace bv
