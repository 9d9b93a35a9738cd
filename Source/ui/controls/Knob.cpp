/*
 * Draws a rotary control and turns mouse input into a value. Drag, double-click and wheel work out
 * a new value and pass it to turnTo(), which stores it through setValue() and then calls onChange;
 * code that calls setValue() directly stays silent. The stored value is a double even when the
 * knob picks from a list, and rounding happens only when it is read or written out. Painting
 * derives the dial's angle from that value, so each change needs a repaint.
 */
#include "ui/controls/Knob.h"

#include "ui/theme/Theme.h"

#include <algorithm>
#include <cmath>

namespace bv
{
namespace
{
// Clockwise from twelve o'clock: from the lower left, over the top, to the lower right.
constexpr auto startAngle = juce::degreesToRadians (225.0f);
// The sweep runs to 225 + 270 = 495 degrees, which is 135 past a full turn, so the gap of 90
// degrees lies at the bottom.
constexpr auto sweepAngle = juce::degreesToRadians (270.0f);

void strokeArc (juce::Graphics& g, juce::Rectangle<float> circle, float endAngle, juce::Colour colour)
{
    const auto radius = circle.getWidth() / 2.0f;

    juce::Path arc;
    arc.addCentredArc (circle.getCentreX(), circle.getCentreY(), radius, radius, 0.0f, startAngle, endAngle, true);
    g.setColour (colour);
    g.strokePath (arc, { 4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}
} // namespace

Knob::Knob (juce::String label, double lowest, double highest, double initial, juce::String unit, int decimalPlaces)
    : name (std::move (label)),
      suffix (std::move (unit)),
      minimum (lowest),
      maximum (highest),
      defaultValue (initial),
      decimals (decimalPlaces)
{
    setRepaintsOnMouseActivity (true);
}

// The range follows from the list: three names give 0 to 2. The maximum reads the member
// `choices`, which must stay declared before it so that it is filled first.
Knob::Knob (juce::String label, juce::StringArray choiceNames)
    : name (std::move (label)),
      choices (std::move (choiceNames)),
      minimum (0.0),
      maximum (choices.size() - 1),
      defaultValue (1.0),
      decimals (0)
{
    setRepaintsOnMouseActivity (true);
}

void Knob::setValue (double newValue)
{
    value = std::clamp (newValue, minimum, maximum);
    repaint();
}

int Knob::choiceIndex() const
{
    // Halves round away from zero, so 1.4 gives 1 and 1.5 gives 2.
    return static_cast<int> (std::lround (value));
}

juce::String Knob::valueText() const
{
    if (! choices.isEmpty())
        return choices[std::clamp (choiceIndex(), 0, choices.size() - 1)];

    return (decimals < 1 ? juce::String (std::lround (value)) : juce::String (value, decimals)) + suffix;
}

void Knob::turnTo (double newValue)
{
    setValue (newValue);
    juce::NullCheckedInvocation::invoke (onChange);
}

void Knob::mouseDown (const juce::MouseEvent& event)
{
    // Each drag event is measured from this press, not from the event before it, so rounding and
    // clamping do not add up along the way.
    dragStartValue = value;
    dragStartY = event.y;
}

void Knob::mouseDrag (const juce::MouseEvent& event)
{
    const auto pixelsForFullRange = event.mods.isShiftDown() ? 500.0 : 120.0;
    // The y coordinate grows downwards, so moving up turns the knob up. With a range of 0 to 10,
    // 30 pixels add 30 * 10 / 120 = 2.5, or 0.6 with shift held.
    turnTo (dragStartValue + (dragStartY - event.y) * (maximum - minimum) / pixelsForFullRange);
}

void Knob::mouseDoubleClick (const juce::MouseEvent&)
{
    turnTo (defaultValue);
}

void Knob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    constexpr auto rangePerWheelUnit = 0.08;
    turnTo (value + wheel.deltaY * (maximum - minimum) * rangePerWheelUnit);
}

void Knob::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    drawLabel (g, area.removeFromTop (13), name, isMouseOver() ? pal().text : pal().dim, 9.5f,
               juce::Justification::centred);

    const auto valueArea = area.removeFromBottom (16);
    const auto side = static_cast<float> (std::min (area.getWidth(), area.getHeight()));
    paintDial (g, area.toFloat().withSizeKeepingCentre (side, side));

    drawTextLine (g, valueArea, valueText(), pal().text, monoFont (11.0f), juce::Justification::centred);
}

void Knob::paintDial (juce::Graphics& g, juce::Rectangle<float> square) const
{
    const auto centre = square.getCentre();
    // A range without width, as a list of one choice has, would divide by zero here.
    const auto proportion = minimum < maximum ? (value - minimum) / (maximum - minimum) : 0.0;
    const auto angle = startAngle + sweepAngle * static_cast<float> (proportion);

    // The stroke is 4 wide and so reaches 2 to each side of this circle, which leaves 1 pixel to
    // the edge of the square.
    const auto track = square.reduced (3.0f).withCentre (centre);
    strokeArc (g, track, startAngle + sweepAngle, pal().well);

    // At the minimum the amber arc is left out, as its rounded ends could still show without any
    // length between them.
    if (angle > startAngle + 0.001f)
        strokeArc (g, track, angle, isMouseOver() ? pal().amber.brighter (0.15f) : pal().amber);

    const auto body = square.reduced (9.0f).withCentre (centre);
    setVerticalGradient (g, body, pal().raised.brighter (0.16f), pal().raisedLow.darker (0.25f));
    g.fillEllipse (body);
    g.setColour (pal().line);
    g.drawEllipse (body, 1.0f);

    const auto radius = body.getWidth() / 2.0f;
    g.setColour (pal().text);
    g.drawLine ({ centre.getPointOnCircumference (0.32f * radius, angle),
                  centre.getPointOnCircumference (0.86f * radius, angle) },
                2.0f);
}
} // namespace bv
