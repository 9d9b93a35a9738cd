/*
 * Draws a row of options side by side and lets a click choose one. Mouse and paint code both take
 * their cell width from cellWidth(), so that a click lands on the option drawn there. A click that
 * changes the choice goes through setSelected() and then onChange; setSelected() alone does not
 * notify.
 */
#include "ui/controls/Segmented.h"

#include "ui/theme/Theme.h"

#include <algorithm>

namespace bv
{
Segmented::Segmented (juce::String titleText, juce::StringArray optionNames, int initial)
    : title (std::move (titleText)),
      options (std::move (optionNames)),
      selected (initial)
{
    setRepaintsOnMouseActivity (true);
}

int Segmented::cellWidth() const
{
    // Both lower limits guard divisions: one against an empty list, the other against a width of 0
    // when mouseDown() divides by the result.
    return std::max (getWidth() / std::max (options.size(), 1), 1);
}

int Segmented::heldWithinOptions (int index) const
{
    // The lower limit is applied last, so an empty list, whose upper limit is -1, gives 0.
    return std::max (std::min (index, options.size() - 1), 0);
}

void Segmented::setSelected (int index)
{
    selected = heldWithinOptions (index);
    repaint();
}

void Segmented::mouseDown (const juce::MouseEvent& event)
{
    // Dividing can give one too many: at a width of 100 with three options a cell is 33 wide, and
    // x = 99 gives 3, which is held to 2.
    const auto index = heldWithinOptions (event.x / cellWidth());

    // The framework sends presses to disabled components too.
    if (! isEnabled() || index == selected)
        return;

    setSelected (index);
    juce::NullCheckedInvocation::invoke (onChange);
}

void Segmented::paint (juce::Graphics& g)
{
    constexpr auto corner = 8.0f;
    const auto live = isEnabled();

    auto area = getLocalBounds();
    drawLabel (g, area.removeFromTop (14), title, live ? pal().dim : pal().faint, 10.0f,
               juce::Justification::centredLeft);

    const auto track = area.toFloat().reduced (0.5f);
    g.setColour (pal().well);
    g.fillRoundedRectangle (track, corner);

    // The last option takes all that remains, here 34 pixels after two cells of 33, so the row
    // fills the track.
    for (int i = 0; i < options.size(); ++i)
        paintOption (g, i, i == options.size() - 1 ? area : area.removeFromLeft (cellWidth()), live);

    g.setColour (pal().line);
    g.drawRoundedRectangle (track, corner, 1.0f);
}

void Segmented::enablementChanged()
{
    repaint();
}

void Segmented::paintOption (juce::Graphics& g, int index, juce::Rectangle<int> cell, bool live) const
{
    constexpr auto corner = 6.0f;
    const auto lit = index == selected;
    const auto pill = cell.reduced (2).toFloat();

    if (lit && live)
    {
        setVerticalGradient (g, pill, pal().amber.brighter (0.12f), pal().amber.darker (0.12f));
        g.fillRoundedRectangle (pill, corner);
    }
    else if (lit)
    {
        drawDisabledFace (g, pill, corner);
    }

    const auto colour = ! live ? pal().faint : lit ? pal().panel : pal().dim;
    drawTextLine (g, cell, options[index], colour, uiFont (12.0f, lit), juce::Justification::centred);
}
} // namespace bv
