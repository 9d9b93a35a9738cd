/*
 * Draws a titled box, lays its knobs out in one row and switches between on and off. A click in
 * the header goes through setOn(), which dims or restores the knobs, and then calls onToggle, so
 * the listener already sees the new state. Knobs are held by plain pointer and must outlive their
 * use here.
 */
#include "ui/controls/Module.h"

#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
constexpr auto headerHeight = 26;

float knobAlpha (bool on)
{
    return on ? 1.0f : 0.4f;
}
} // namespace

Module::Module (juce::String titleText, bool startsOn) : title (std::move (titleText)), on (startsOn) { }

void Module::add (Knob& knob)
{
    // The order of this list is the order from left to right. Adding does not lay anything out:
    // the knob gets its place at the next resized().
    knobs.push_back (&knob);
    addAndMakeVisible (knob);
    knob.setAlpha (knobAlpha (on));
}

void Module::setOn (bool shouldBeOn)
{
    on = shouldBeOn;

    for (auto* knob : knobs)
        knob->setAlpha (knobAlpha (on));

    repaint();
}

void Module::mouseDown (const juce::MouseEvent& event)
{
    if (event.y >= headerHeight)
        return;

    setOn (! on);
    juce::NullCheckedInvocation::invoke (onToggle);
}

void Module::paint (juce::Graphics& g)
{
    constexpr auto corner = 9.0f;
    const auto box = getLocalBounds().toFloat().reduced (0.5f);

    setVerticalGradient (g, box, pal().raised, pal().raisedLow);
    g.fillRoundedRectangle (box, corner);
    g.setColour (on ? pal().amberDeep : pal().line);
    g.drawRoundedRectangle (box, corner, 1.0f);

    auto header = getLocalBounds().removeFromTop (headerHeight).reduced (7, 0);
    const auto lamp = juce::Rectangle<int> (header.getX(), header.getCentreY() - 4, 8, 8).toFloat();
    g.setColour (on ? pal().amber : pal().faint);
    g.fillEllipse (lamp);

    if (on)
    {
        g.setColour (pal().amber.withAlpha (juce::uint8 { 0x40 }));
        g.fillEllipse (lamp.expanded (3.0f));
    }

    header.removeFromLeft (13);
    drawLabel (g, header, title, on ? pal().text : pal().dim, 10.0f, juce::Justification::centredLeft);
}

void Module::resized()
{
    // Without knobs the division below would be by zero.
    if (knobs.empty())
        return;

    auto row = getLocalBounds().withTrimmedTop (headerHeight).reduced (6, 4);
    // Whole pixels only: a row of 290 with three knobs gives cells of 96 and leaves 2 pixels free
    // at the right.
    const auto cellWidth = row.getWidth() / static_cast<int> (knobs.size());

    for (auto* knob : knobs)
        knob->setBounds (row.removeFromLeft (cellWidth).reduced (2, 0));
}
} // namespace bv
