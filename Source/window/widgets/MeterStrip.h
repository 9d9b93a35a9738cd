#pragma once

#include "ui/controls/FrameTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace bv
{
class Recorder;

/** The level meter beside the waveform: two bars from -100 to 0 dB, with held peaks that a click lets go. It looks at
    the recorder thirty times a second, and repaints only what has moved.
*/
class MeterStrip : public juce::Component
{
public:
    static constexpr int width = 120;

    explicit MeterStrip (Recorder&);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override { timerCallback(); }

    /** One frame: repaints what has changed. */
    void timerCallback();

private:
    /** Heights are in pixels above the foot of the scale. */
    struct Bar
    {
        int levelHeight = 0;
        int peakHeight = 0;
        bool peakIsHot = false;

        bool operator== (const Bar&) const = default;
    };

    enum class Heading
    {
        input,
        builtInInput,
        play
    };

    Heading readHeading() const;
    Bar readBar (int side) const;

    juce::Rectangle<int> headingArea() const;
    juce::Rectangle<int> scaleArea() const;
    juce::Rectangle<int> wellArea (int side) const;
    int heightOf (float db) const;

    void repaintBar (juce::Rectangle<int> well, const Bar& before, const Bar& now);
    void paintScale (juce::Graphics&) const;
    void paintBar (juce::Graphics&, juce::Rectangle<int> well, const Bar&) const;

    Recorder& recorder;
    Heading heading = Heading::input;
    std::array<Bar, 2> bars;
    FrameTimer frames;
};
} // namespace bv
