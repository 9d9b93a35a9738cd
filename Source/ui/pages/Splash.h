#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** The start-up card, on which the lockup grows in.

    Make it with `new` and put it on the desktop: nothing owns it. It fades and deletes itself once it has been
    released and has shown for 1.4 s, or when it is clicked, or else at shutdown. It gives way at once to a box.
*/
class Splash : public juce::Component, private juce::Timer, private juce::DeletedAtShutdown
{
public:
    Splash();

    /** Stops the animation at a moment, for a still picture. A splash that is frozen never deletes itself. */
    void freezeAt (double seconds);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

    /** While this is set, time alone does not close the splash. */
    bool held = true;

private:
    int ticks = 0;
    double elapsed = 0.0; ///< Seconds, counted in ticks, so that a slow start does not skip the animation.
    int fadeTicks = 0;
    bool fading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Splash)
};
} // namespace bv
