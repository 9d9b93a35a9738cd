/*
 * Draws one button in two forms, a round record button or a rounded transport button, as fixed by
 * the kind given at construction. The active flag chooses the symbol inside. Presses reach
 * juce::Button, which does the clicking, except that the three mouse methods hold back the middle
 * button while onMiddleClick is set. Wheel turns become steps of speed for onWheel.
 */
#include "window/widgets/PlayPauseButton.h"

#include "ui/theme/Theme.h"

namespace bv
{
PlayPauseButton::PlayPauseButton (Kind kindOfButton) : juce::Button ("Transport"), kind (kindOfButton)
{
    setWantsKeyboardFocus (false);
}

void PlayPauseButton::setActive (bool nowActive)
{
    if (std::exchange (active, nowActive) != nowActive)
        repaint();
}

void PlayPauseButton::mouseDown (const juce::MouseEvent& e)
{
    // With no handler set, isMiddleClick is false and the middle button presses like the others.
    if (isMiddleClick (e))
        onMiddleClick();
    else
        juce::Button::mouseDown (e);
}

// The slightest movement under the middle button would otherwise press the button after all.
void PlayPauseButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! isMiddleClick (e))
        juce::Button::mouseDrag (e);
}

void PlayPauseButton::mouseUp (const juce::MouseEvent& e)
{
    // JUCE keeps the released button in the event's modifiers, so the test that held back the
    // press holds back the release too.
    if (! isMiddleClick (e))
        juce::Button::mouseUp (e);
}

void PlayPauseButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    constexpr float smallestTurn = 0.0001f;
    constexpr float stepPerNotch = 0.1f;
    constexpr float stepPerSmoothTurn = 0.6f;

    // A notched wheel gives a fixed step whatever its size: -0.25 becomes -0.1. A smooth turn is
    // scaled: 0.05 becomes 0.03. Without the threshold, copysign would turn a purely sideways
    // scroll, with deltaY 0, into a full step.
    if (onWheel && std::abs (wheel.deltaY) > smallestTurn)
        onWheel (wheel.isSmooth ? wheel.deltaY * stepPerSmoothTurn : std::copysign (stepPerNotch, wheel.deltaY));
}

void PlayPauseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Half a pixel in, the one-pixel outline stays inside the bounds.
    const auto body = getLocalBounds().toFloat().reduced (0.5f);
    const auto fill = down ? pal().line : pal().raised.brighter (highlighted ? 0.12f : 0.0f);

    if (kind == Kind::record)
        paintRecord (g, body, fill);
    else
        paintTransport (g, body, fill);
}

void PlayPauseButton::paintTransport (juce::Graphics& g, juce::Rectangle<float> body, juce::Colour fill) const
{
    constexpr float cornerRadius = 10.0f;
    g.setColour (fill);
    g.fillRoundedRectangle (body, cornerRadius);
    g.setColour (pal().amberDeep);
    g.drawRoundedRectangle (body, cornerRadius, 1.0f);

    juce::Path symbol;

    if (active)
    {
        // Both symbols are laid out around the origin, then moved to the centre of the body.
        symbol.addRoundedRectangle (-6.5f, -7.5f, 4.5f, 15.0f, 1.5f);
        symbol.addRoundedRectangle (2.0f, -7.5f, 4.5f, 15.0f, 1.5f);
    }
    else
    {
        symbol.addTriangle (-5.0f, -8.0f, -5.0f, 8.0f, 8.0f, 0.0f);
    }

    g.setColour (pal().amber);
    g.fillPath (symbol, juce::AffineTransform::translation (body.getCentre()));
}

void PlayPauseButton::paintRecord (juce::Graphics& g, juce::Rectangle<float> body, juce::Colour fill) const
{
    g.setColour (fill);
    g.fillEllipse (body);
    g.setColour (pal().amberDeep);
    g.drawEllipse (body, 1.0f);

    const auto centred = [&] (float size) { return body.withSizeKeepingCentre (size, size); };
    g.setColour (isEnabled() ? pal().bad : pal().faint);

    if (active)
        g.fillRoundedRectangle (centred (isEnabled() ? 16.0f : 13.0f), 2.5f);
    else
        g.fillEllipse (centred (isEnabled() ? 18.0f : 14.0f));
}
} // namespace bv
