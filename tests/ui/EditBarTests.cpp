/*
 * Checks the bar that acts on a selection or, without one, at the cursor. WatchedBar puts
 * recording functions into several of the bar's callbacks, so a test clicks, scrolls or presses
 * keys and then compares the words that reports hands back, in the order they came. Because
 * reports empties the log, each check covers just what happened since the one before. Dials appear
 * there as numbers: 1 volume, 2 spacing, 3 noise, 4 plosive, and 0 for none armed.
 */
#include "support/Mouse.h"
#include "ui/panels/EditBar.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
using Dial = EditBar::Dial;

constexpr juce::Point volumeCell (12, 112), spacingCell (120, 140), noiseCell (311, 167), plosiveCell (318, 140);

/** A bar that writes down everything it reports. */
struct WatchedBar : EditBar
{
    explicit WatchedBar (bool forSelection) : EditBar (2.0, 0.0, forSelection)
    {
        const auto number = [] (Dial dial) { return juce::String (static_cast<int> (dial)); };

        onArm = [=, this] (Dial dial) { log.add ("arm" + number (dial)); };
        onDialClick = [=, this] (Dial dial) { log.add ("click" + number (dial)); };
        onScroll = [=, this] (Dial dial, int steps)
        { log.add ("scroll" + number (dial) + ":" + juce::String (steps)); };
        onClose = [this] { log.add ("close"); };
        onKey = [this] (const juce::KeyPress& key)
        {
            log.add ("key");
            return key == juce::KeyPress::spaceKey;
        };
    }

    juce::String reports() { return std::exchange (log, {}).joinIntoString (" "); }

    juce::StringArray log;
    Mouse mouse { *this };
};

struct EditBarTest : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
};
} // namespace

TEST_F (EditBarTest, ItOpensShowingTheLengthAndTheGain)
{
    // A length of 1.0 is already shown in seconds. Gains that round to zero carry no sign, so 0.04
    // and -1.0e-7 both give 0.0 dB while 0.06 gives +0.1. Without a selection even a gain of 2.0
    // is not shown.
    const struct
    {
        double seconds, gainDb;
        bool hasSelection;
        const char *length, *volume, *noise;
    } cases[] { { 0.25, 0.04, true, "250 ms", "0.0 dB", "none" },
                { 1.0, 0.06, true, "1.00 s", "+0.1 dB", "none" },
                { 1.5, -3.0, true, "1.50 s", "-3.0 dB", "none" },
                { 1.5, -1.0e-7, true, "1.50 s", "0.0 dB", "none" },
                { 0.0, 2.0, false, "cursor", "--", "--" } };

    for (const auto& c : cases)
    {
        const EditBar bar (c.seconds, c.gainDb, c.hasSelection);
        EXPECT_EQ (bar.lengthText, c.length);
        EXPECT_EQ (bar.valueText (Dial::volume), c.volume);
        EXPECT_EQ (bar.valueText (Dial::noise), c.noise);
    }
}

TEST_F (EditBarTest, EachButtonReportsItsActionAndThenTheClose)
{
    const std::pair<juce::TextButton EditBar::*, std::function<void()> EditBar::*> actions[] {
        { &EditBar::cutButton, &EditBar::onCut },          { &EditBar::copyButton, &EditBar::onCopy },
        { &EditBar::pasteButton, &EditBar::onPaste },      { &EditBar::exportButton, &EditBar::onExport },
        { &EditBar::deleteButton, &EditBar::onDelete },    { &EditBar::roomToneButton, &EditBar::onRoomTone },
        { &EditBar::reRecordButton, &EditBar::onReRecord }
    };

    for (const auto& [button, callback] : actions)
    {
        WatchedBar bar (true);
        (bar.*button).onClick();
        EXPECT_EQ (bar.reports(), "close");

        bar.*callback = [&] { bar.log.add ("action"); };
        (bar.*button).onClick();
        EXPECT_EQ (bar.reports(), "action close");

        // With a selection each button but paste is enabled, and without one just re-record is.
        // The calls above go straight to onClick, so they run even where a button is disabled.
        EXPECT_EQ ((bar.*button).isEnabled(), button != &EditBar::pasteButton);
        EXPECT_EQ ((WatchedBar (false).*button).isEnabled(), button == &EditBar::reRecordButton);
    }
}

TEST_F (EditBarTest, AClickArmsOneScrollDialAndAnythingElseDisarmsIt)
{
    WatchedBar bar (true);

    // Moving from one scroll dial to another reports the new one alone; clicking the armed dial
    // again disarms it.
    bar.mouse.click (volumeCell).click (spacingCell).click (spacingCell);
    EXPECT_EQ (bar.reports(), "arm1 arm2 arm0");

    bar.setNotice ("too loud");
    // Noise and plosive are not armed: noise disarms volume and then reports a click, and plosive
    // has nothing left to disarm. The notice is gone afterwards.
    bar.mouse.click (volumeCell).click (noiseCell).click (plosiveCell);
    EXPECT_EQ (bar.reports(), "arm1 arm0 click3 click4");
    EXPECT_EQ (bar.notice(), "");

    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    bar.mouse.click (volumeCell);
    EXPECT_TRUE (bar.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (bar.keyPressed ({ '[', juce::ModifierKeys::ctrlModifier, 27 })) << "Its text is that of Escape.";
    // This Escape is used up by disarming and does not reach onKey; with nothing armed the second
    // one does, and is refused there.
    EXPECT_TRUE (bar.keyPressed (escape));
    EXPECT_FALSE (bar.keyPressed (escape));
    EXPECT_EQ (bar.reports(), "arm1 key key arm0 key");
}

TEST_F (EditBarTest, TheWheelTurnsTheArmedDialByWholeSteps)
{
    WatchedBar bar (true);
    const auto turn = [&] (float delta, bool smooth) {
        bar.mouse.wheel ({ 5, 5 }, { 0.0f, delta, false, smooth, false });
    };

    // Nothing is armed yet, so this turn is lost. Later, 0.05 from a smooth wheel is less than a
    // step and the 0.5 after it gives 3, while a notched wheel gives one step whatever its size,
    // 0.9 or -0.01, and none at 0.0.
    turn (0.5f, false);
    bar.mouse.click (spacingCell);
    turn (0.05f, true);
    turn (0.5f, true);
    turn (0.0f, false);
    turn (0.9f, false);
    turn (-0.01f, false);

    EXPECT_EQ (bar.reports(), "arm2 scroll2:3 scroll2:1 scroll2:-1");
}

TEST_F (EditBarTest, AtTheCursorOnlySpacingAnswers)
{
    WatchedBar bar (false);

    // The last four points lie around the spacing cell, left, right, above and below it.
    for (const auto point :
         { volumeCell, noiseCell, plosiveCell, { 113, 140 }, { 210, 140 }, { 120, 111 }, { 120, 168 } })
        bar.mouse.click (point);

    bar.mouse.click (spacingCell);
    EXPECT_EQ (bar.reports(), "arm2");
}
} // namespace bv::test
