#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** A button with a picture in place of its text. It never takes the keyboard focus. */
class IconButton : public juce::TextButton
{
public:
    IconButton();

    void paintButton (juce::Graphics&, bool highlighted, bool down) final;

protected:
    /** Draws the picture about `centre`, in the current colour. */
    virtual void paintIcon (juce::Graphics&, juce::Point<float> centre) const = 0;

    float pulse = 0.0f; ///< How brightly the button glows, from 0 to 1.
};

/** The gear that opens the settings. */
class GearButton : public IconButton
{
private:
    void paintIcon (juce::Graphics&, juce::Point<float> centre) const override;
};

/** The magnifier that opens the manual. Once in its life it can pulse three times to draw the eye. */
class HelpButton : public IconButton, private juce::Timer
{
public:
    /** Does nothing when the button has pulsed before. */
    void startPulse();

    /** Ends the pulse for good, as a click does. */
    void stopPulse();

    bool isPulsing() const { return isTimerRunning(); }

    void timerCallback() override;

private:
    using IconButton::clicked;
    void clicked() override;
    void paintIcon (juce::Graphics&, juce::Point<float> centre) const override;

    static constexpr int neverPulsed = -1;
    int ticks = neverPulsed;
};
} // namespace bv
