/*
 * Exercises the knob, the module, the segmented switch and the help button with simulated mouse
 * events, direct calls and rendered images. The fixture keeps JUCE running and counts reports
 * through countChange, so a test can tell a change that was reported from one that was made
 * silently or refused.
 */
#include "support/Mouse.h"
#include "support/Screen.h"
#include "ui/controls/IconButtons.h"
#include "ui/controls/Module.h"
#include "ui/controls/Segmented.h"
#include "ui/theme/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bv::test
{
namespace
{
class Controls : public testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    int changes = 0;
    std::function<void()> countChange = [this] { ++changes; };
};

TEST_F (Controls, AKnobFollowsTheDragTheWheelAndTheDoubleClickWithinItsRange)
{
    Knob knob ("Gate level", -80.0, 0.0, -20.0, " dB", 1);
    knob.onChange = countChange;
    Mouse mouse (knob);

    // Held to the lower end, and not reported because it was set from code.
    knob.setValue (-500.0);
    EXPECT_EQ (knob.value, -80.0);
    EXPECT_EQ (changes, 0);

    // The 80 dB range takes 120 pixels: 60 up from -80 gives -40, 120 gives 0, and dragging on
    // past that is held at 0.
    mouse.press ({ 0, 200 }).drag ({ 0, 140 });
    EXPECT_DOUBLE_EQ (knob.value, -40.0);
    mouse.drag ({ 0, 80 }).drag ({ 0, 0 }).release();
    EXPECT_EQ (knob.value, 0.0);
    EXPECT_EQ (changes, 3);

    // With Shift the range takes 500 pixels, so 125 down take off a quarter of it, 20 dB.
    mouse.press ({ 0, 0 }, Mouse::left | Mouse::shift).drag ({ 0, 125 }).release();
    EXPECT_DOUBLE_EQ (knob.value, -20.0);

    // Half a wheel unit is 4% of the range, 3.2 dB.
    mouse.wheel ({}, -0.5f);
    EXPECT_EQ (knob.valueText(), "-23.2 dB");

    mouse.doubleClick ({});
    EXPECT_EQ (knob.valueText(), "-20.0 dB");
}

TEST_F (Controls, AKnobRoundsHalvesAwayFromZero)
{
    Knob choice ("Amount", { "Gentle", "Light", "Medium", "Heavy" });
    EXPECT_EQ (choice.valueText(), "Light");
    // Rounding halves to even would give Medium here and 6000 Hz below.
    choice.setValue (2.5);
    EXPECT_EQ (choice.valueText(), "Heavy");

    EXPECT_EQ (Knob ("Frequency", 3000.0, 10000.0, 6000.5, " Hz", 0).valueText(), "6001 Hz");
}

TEST_F (Controls, OnlyAModulesHeaderSwitchesItAndItsKnobsDimButStayEnabled)
{
    Knob knob ("Ceiling", -12.0, 0.0, -3.5, " dB", 1);
    Module module ("Limiter", true);
    module.add (knob);
    module.onToggle = countChange;

    // Row 26 is the first below the header and row 25 the last within it.
    Mouse (module).click ({ 10, 26 });
    EXPECT_TRUE (module.on);

    Mouse (module).click ({ 10, 25 });
    EXPECT_FALSE (module.on);
    EXPECT_NEAR (knob.getAlpha(), 0.4f, 0.01f);
    EXPECT_TRUE (knob.isEnabled());
    EXPECT_EQ (changes, 1);
}

TEST_F (Controls, ASegmentedReportsOnlyANewChoiceAndTakesNoClicksWhileDisabled)
{
    juce::Component parent;
    Segmented segmented ("Listening", { "Chain", "Raw", "Esses" }, 0);
    parent.addAndMakeVisible (segmented);
    segmented.setSize (152, 46);
    segmented.onChange = countChange;
    Mouse mouse (segmented);

    // Three options share 152 pixels, so 49 is in the first, already chosen and not reported, and
    // 151 is the last pixel of the third.
    mouse.click ({ 49, 30 });
    EXPECT_EQ (changes, 0);

    mouse.click ({ 151, 30 });
    EXPECT_EQ (segmented.selected, 2);

    // Each is enabled again before the other is tried, so that one disabled component alone has to
    // stop the click.
    for (auto* disabled : { &parent, static_cast<juce::Component*> (&segmented) })
    {
        disabled->setEnabled (false);
        mouse.click ({ 75, 30 });
        disabled->setEnabled (true);
    }

    EXPECT_EQ (segmented.selected, 2);
    EXPECT_EQ (changes, 1);
}

TEST_F (Controls, ADisabledSegmentedIsDrawnDimmedHoweverItCameToBeDisabled)
{
    // Faint text is the brightest thing that a control out of use shows; its lit option is no longer amber.
    const auto brightest = [] (const juce::Image& image)
    {
        int most = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                most = std::max ({ most, int { c.getRed() }, int { c.getGreen() }, int { c.getBlue() } });
            }

        return most;
    };

    juce::Component parent;
    Segmented segmented ("Monitoring latency", { "Fast", "Normal", "Safe" }, 1);
    parent.addAndMakeVisible (segmented);
    segmented.setSize (186, 44);
    Screen screen (segmented);
    ASSERT_GT (brightest (screen.image()), int { pal().faint.getBlue() });

    for (auto* disabled : { &parent, static_cast<juce::Component*> (&segmented) })
    {
        disabled->setEnabled (false);
        EXPECT_GT (screen.update(), 0);
        EXPECT_EQ (brightest (screen.image()), int { pal().faint.getBlue() });

        disabled->setEnabled (true);
        screen.update();
    }
}

TEST_F (Controls, TheHelpButtonPulsesOnceInItsLife)
{
    HelpButton button;
    button.stopPulse();
    button.startPulse();

    auto ticks = 0;

    // The callback is called by hand, so the test need not wait for a timer, and the limit of 1000
    // ends the loop if the pulse never does.
    for (; button.isPulsing() && ticks < 1000; ++ticks)
        button.timerCallback();

    EXPECT_EQ (ticks, 132);

    button.startPulse();
    EXPECT_FALSE (button.isPulsing());
}
} // namespace
} // namespace bv::test
