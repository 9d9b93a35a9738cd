#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace bv
{
/** The record button, or the play and pause button with its wheel for the proof-listening speed. */
class PlayPauseButton : public juce::Button
{
public:
    enum class Kind
    {
        transport,
        record
    };

    explicit PlayPauseButton (Kind);

    /** Shows pause bars in place of the triangle, or the square in place of the dot. */
    void setActive (bool);
    bool isActive() const noexcept { return active; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    /** The wheel asks for this much more speed. */
    std::function<void (float step)> onWheel;

    /** When set, the middle button calls this and does not click. */
    std::function<void()> onMiddleClick;

private:
    bool isMiddleClick (const juce::MouseEvent& e) const { return onMiddleClick && e.mods.isMiddleButtonDown(); }
    void paintTransport (juce::Graphics&, juce::Rectangle<float> body, juce::Colour fill) const;
    void paintRecord (juce::Graphics&, juce::Rectangle<float> body, juce::Colour fill) const;

    const Kind kind;
    bool active = false;
};
} // namespace bv
