/*
 * Paints one dial cell from its flags: one helper picks the fill, another the outline, and paint()
 * sets the label above the value on top of them. Nothing is kept between calls, so the look
 * follows from the flags, the area and the palette alone.
 */
#include "ui/panels/DialCell.h"

#include "ui/panels/PanelParts.h"
#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
juce::FillType fillOf (const DialCell& cell, juce::Rectangle<int> area)
{
    // Tested first, so an inactive cell looks the same whether or not it is lit or hovered.
    if (! cell.active)
        return pal().well.withAlpha (juce::uint8 { 0x73 });

    if (cell.scrolls && cell.lit)
        return pal().amber.withAlpha (juce::uint8 { 0x33 });

    if (cell.scrolls)
        return cell.hovered ? pal().well.brighter (0.25f) : pal().well;

    const auto top = (cell.lit ? pal().amberDeep : pal().raised).brighter (cell.hovered ? 0.18f : 0.06f);
    const auto bottom = cell.lit ? pal().amberDeep.darker (0.25f) : pal().raisedLow;
    return juce::ColourGradient::vertical (top, bottom, area);
}

juce::Colour outlineOf (const DialCell& cell)
{
    if (! cell.active)
        return pal().line.withAlpha (juce::uint8 { 0x80 });

    if (cell.lit)
        return cell.scrolls ? pal().amber : pal().amber.withAlpha (juce::uint8 { 0xb2 });

    return cell.hovered ? pal().line.brighter (0.4f) : pal().line;
}
} // namespace

void DialCell::paint (juce::Graphics& g, juce::Rectangle<int> area) const
{
    constexpr float corner = 8.0f;
    const auto armed = scrolls && lit;

    g.setFillType (fillOf (*this, area));
    g.fillRoundedRectangle (area.toFloat(), corner);
    g.setColour (outlineOf (*this));
    g.drawRoundedRectangle (area.toFloat().reduced (0.5f), corner, armed ? 1.6f : 1.0f);

    const auto labelColour = armed ? pal().amber : pal().text;
    const auto valueColour = lit ? pal().amber : pal().dim;
    auto text = area.reduced (8, 5);

    // Taking the label's strip also shortens the area left for the value: a cell 56 high is inset
    // to 46, which gives 16 to the label and 30 to the value.
    panel::drawFittedLine (g, text.removeFromTop (16), label, active ? labelColour : pal().faint, uiFont (12.0f, lit));
    panel::drawFittedLine (g, text, value, active ? valueColour : pal().faint, monoFont (12.0f));
}
} // namespace bv
