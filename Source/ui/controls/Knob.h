#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace bv
{
/** A rotary control with its name above and its value below. Drag it (with shift for fine steps), scroll it, or
    double-click it for its default.
*/
class Knob : public juce::Component, public juce::SettableTooltipClient
{
public:
    Knob (juce::String name, double minimum, double maximum, double defaultValue, juce::String suffix, int decimals);

    /** A knob that picks one of `choices`, the second by default. It turns smoothly: read it with choiceIndex(). */
    Knob (juce::String name, juce::StringArray choices);

    /** Shows a value, held within the range, without calling onChange. */
    void setValue (double newValue);

    /** The value as the nearest whole number. */
    int choiceIndex() const;

    /** What is written under the dial. */
    juce::String valueText() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    /** Called after every turn by the user, also one that the end of the range stopped. */
    std::function<void()> onChange;

    const juce::String name, suffix;
    const juce::StringArray choices;
    const double minimum, maximum, defaultValue;
    const int decimals;
    double value = defaultValue;

private:
    void turnTo (double newValue);
    void paintDial (juce::Graphics&, juce::Rectangle<float> square) const;

    double dragStartValue = 0.0;
    int dragStartY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace bv
