/*
 * Paints the icon buttons and runs the help button's glow. The base class draws the background and
 * the glow, then sets a colour in which each button's paintIcon() draws its shape. The help
 * button's timer moves the shared pulse value, and its tick count never returns to neverPulsed, so
 * a button pulses through once at most.
 */
#include "ui/controls/IconButtons.h"

#include "ui/theme/Palette.h"

#include <cmath>
#include <numbers>

namespace bv
{
namespace
{
constexpr auto pulseTickMs = 33;
constexpr auto ticksPerPulse = 44;
// Three pulses make 132 ticks of 33 ms, about 4.4 seconds.
constexpr auto finishedTicks = 3 * ticksPerPulse;

void drawRing (juce::Graphics& g, juce::Point<float> centre, float diameter, float thickness)
{
    g.drawEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre), thickness);
}

void drawGlow (juce::Graphics& g, juce::Rectangle<float> bounds, float strength)
{
    constexpr auto corner = 7.0f;

    g.setColour (pal().amber.withAlpha (0.22f * strength));
    g.fillRoundedRectangle (bounds.reduced (1.0f), corner);
    g.setColour (pal().amber.withAlpha (0.75f * strength));
    g.drawRoundedRectangle (bounds.reduced (1.5f), corner, 1.4f);
}
} // namespace

IconButton::IconButton()
{
    setWantsKeyboardFocus (false);
}

void IconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, findColour (buttonColourId), highlighted, down);

    if (pulse > 0.001f)
        drawGlow (g, getLocalBounds().toFloat(), pulse);

    // Set after the glow, which leaves its own colour behind.
    if (! isEnabled())
        g.setColour (pal().faint);
    else
        g.setColour (highlighted ? pal().text : pal().dim.interpolatedWith (pal().amber, pulse));

    paintIcon (g, getLocalBounds().getCentre().toFloat().translated (0.0f, down ? 0.5f : 0.0f));
}

void GearButton::paintIcon (juce::Graphics& g, juce::Point<float> centre) const
{
    constexpr auto numTeeth = 8;

    juce::Path tooth;
    // The tooth stands above the origin, so the rotation carries it round the gear's centre once
    // that is added. It begins 4.2 from the centre, inside the ring's inner edge at 4.4, which
    // leaves no gap.
    tooth.addRoundedRectangle (-1.7f, -8.4f, 3.4f, 4.2f, 1.2f);

    for (int i = 0; i < numTeeth; ++i)
    {
        const auto angle = 2.0f * std::numbers::pi_v<float> * static_cast<float> (i) / numTeeth;
        g.fillPath (tooth, juce::AffineTransform::rotation (angle).translated (centre));
    }

    drawRing (g, centre, 10.8f, 2.0f);
    drawRing (g, centre, 4.0f, 1.4f);
}

void HelpButton::startPulse()
{
    if (ticks != neverPulsed)
        return;

    ticks = 0;
    startTimer (pulseTickMs);
}

void HelpButton::stopPulse()
{
    // A click before the first pulse changes nothing, so startPulse() still works afterwards.
    if (ticks == neverPulsed)
        return;

    stopTimer();
    ticks = finishedTicks;
    pulse = 0.0f;
    repaint();
}

void HelpButton::clicked()
{
    stopPulse();
}

void HelpButton::timerCallback()
{
    if (++ticks >= finishedTicks)
    {
        stopPulse();
        return;
    }

    // Half a sine wave for each pulse: 0 at its start, 1 at tick 22 and back to 0 at tick 44, so
    // the glow never jumps.
    pulse = std::sin (std::numbers::pi_v<float> * static_cast<float> (ticks % ticksPerPulse) / ticksPerPulse);
    repaint();
}

void HelpButton::paintIcon (juce::Graphics& g, juce::Point<float> centre) const
{
    const auto lens = centre.translated (-1.5f, -1.5f);

    drawRing (g, lens, 14.0f, 1.7f);
    // The handle starts 4.9 across and down, 6.9 from the lens's centre, which is on its ring of
    // radius 7.
    g.drawLine ({ lens.translated (4.9f, 4.9f), lens.translated (9.9f, 9.9f) }, 1.9f);

    // The letter i.
    g.fillEllipse (lens.x - 0.9f, lens.y - 4.2f, 1.9f, 1.9f);
    g.fillRoundedRectangle (lens.x - 0.9f, lens.y - 1.4f, 1.9f, 5.0f, 0.9f);
}
} // namespace bv
