/*
 * Checks how the window looks: where its controls lie, what gets repainted, how a title is edited,
 * how the view fits a selection and how large the window opens. Most tests drive the real window
 * through key presses, clicks and fed audio, and advance its timers by hand, so a picture changes
 * at known moments. The repaint test relies on that, since it compares two frames between which
 * nothing happened.
 */
#include "WindowTest.h"

#include "support/Mouse.h"
#include "support/Screen.h"
#include "window/rules/WindowSize.h"

namespace bv::test
{
namespace
{
/** The renderer rounds a little differently along the edge of a clip, so two pictures need not be equal. */
bool lookAlike (const juce::Image& a, const juce::Image& b)
{
    // A difference of 4 in the green channel passes and 5 fails. The loops run over the size of a,
    // so both pictures must be equally large.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (std::abs (a.getPixelAt (x, y).getGreen() - b.getPixelAt (x, y).getGreen()) > 4)
                return false;

    return true;
}
} // namespace

struct Appearance : WindowTest
{
    /** One turn of every timer in the window. */
    void frame()
    {
        // The wave view and the meter strip have timers of their own, which tick() is not relied
        // on to run.
        tick();
        find<WaveView>()->timerCallback();
        find<MeterStrip>()->timerCallback();
    }
};

TEST_F (Appearance, TheControlsLieWhereTheyBelongAtTheDefaultSize)
{
    using Place = std::pair<const char*, juce::Point<int>>;

    for (const auto& place :
         { Place { "Punch & roll", { 344, 650 } }, Place { "Undo", { 592, 650 } }, Place { "Select all", { 822, 650 } },
           Place { "Save", { 1000, 650 } }, Place { "Test", { 946, 740 } }, Place { "Export", { 1152, 740 } } })
        EXPECT_EQ (find<juce::Button> ([&] (auto& b) { return b.getButtonText() == place.first; })->getPosition(),
                   place.second)
            << place.first;

    EXPECT_EQ (find<WaveView>()->getBounds(), juce::Rectangle<int> (18, 78, 1124, 524));
    EXPECT_EQ (find<MeterStrip>()->getBounds(), juce::Rectangle<int> (1160, 60, 120, 560));
    EXPECT_EQ (find<DevicePill>()->getRight(), 1176);
    EXPECT_EQ (find<HelpButton>()->getPosition(), juce::Point<int> (1188, 13));
}

TEST_F (Appearance, NoButtonCoversAnotherOrLeavesTheWindowAtAnyWidth)
{
    for (int width = minWindowWidth; width <= 1280; width += 7)
    {
        window->setSize (width, minWindowHeight);
        // Starts as the whole window and loses the bounds of each visible button. A later button
        // that overlaps an earlier one, or sticks out of the window, is then no longer contained
        // in what is left.
        juce::RectangleList<int> room (window->getLocalBounds());

        for (auto* child : window->getChildren())
        {
            if (child->isVisible() && dynamic_cast<juce::Button*> (child) != nullptr)
            {
                ASSERT_TRUE (room.containsRectangle (child->getBounds())) << child->getName() << " at " << width;
                room.subtract (child->getBounds());
            }
        }
    }
}

TEST_F (Appearance, OnlyWhatChangesIsRepaintedAndNothingIsLeftStale)
{
    Screen screen (*window);

    // The first frame shows the new state. The second has nothing new to show, so any repainting
    // in it is waste. The forced full repaint then reveals areas that should have been redrawn and
    // were not.
    const auto expectUpToDate = [&] (const char* moment)
    {
        frame();
        screen.update();
        // Copies of a juce::Image share their pixels, so without createCopy() the later update
        // could draw over the picture being kept.
        const auto shown = screen.image().createCopy();

        frame();
        EXPECT_EQ (screen.update(), 0) << moment;

        window->repaint();
        screen.update();
        EXPECT_TRUE (lookAlike (shown, screen.image())) << moment;
    };

    press (Action::record);
    feed (speech (second));
    expectUpToDate ("recording");

    press (Action::keepTake);
    feed (noise (8 * second, 0.0f));
    press (Action::selectAll);
    expectUpToDate ("with a selection");

    click ("Test");
    waitForWorker();
    expectUpToDate ("testing");
    settle();
    expectUpToDate ("measured");

    press (Action::playStop);
    feed (noise (second / 2, 0.0f));
    expectUpToDate ("playing");
}

TEST_F (Appearance, ATitleIsMadeFitForAFileNameAndIsNeverEmpty)
{
    auto& header = *find<Header>();

    const auto rename = [&] (const char* typed, const std::function<void()>& end)
    {
        Mouse (header).click ({ markSpan() + 50, 20 });
        EXPECT_TRUE (header.titleEditor.isVisible());
        header.titleEditor.setText (typed, false);
        end();

        // However it ended, the editor then loses the focus.
        header.titleEditor.onFocusLost();
        // Focus is lost after Return and Escape too, so that call must neither bring back the text
        // Escape threw away nor disturb a title already set.
        return title();
    };

    EXPECT_EQ (rename ("  Act 1: Scene/2 ", header.titleEditor.onReturnKey), "Act 1 Scene2");
    // Nothing is left of this text once the forbidden characters and spaces go, so the earlier
    // title stays.
    EXPECT_EQ (rename (" ?/ : ", header.titleEditor.onReturnKey), "Act 1 Scene2");
    EXPECT_EQ (rename ("Thrown away", header.titleEditor.onEscapeKey), "Act 1 Scene2");
    EXPECT_EQ (rename ("Clicked away", [] {}), "Clicked away");
}

TEST_F (Appearance, FittingTheSelectionFillsFourFifthsOfTheView)
{
    open (speech (10 * second));
    recorder().setSelection (4 * second, 6 * second);
    press (Action::fitSelection);

    const auto view = find<WaveView>()->viewport();
    // The selection lasts 2 s, which is four fifths of 2.5 s. Centred on 5 s, the view runs from
    // 3.75 s to 6.25 s. The tolerance of 2 samples allows for rounding.
    EXPECT_NEAR (static_cast<double> (view.visibleSamples()), 2.5 * second, 2.0);
    EXPECT_NEAR (static_cast<double> (view.scroll), 3.75 * second, 2.0);

    press (Action::zoomIn);
    EXPECT_NEAR (static_cast<double> (find<WaveView>()->scroll), 4.25 * second, 2.0);
}

TEST (WindowSize, LeavesAMarginButIsNeverTooSmallToUse)
{
    using Size = juce::Rectangle<int>;

    EXPECT_EQ (openingSize ({ 1280, 800 }, { 1440, 900 }), Size (1280, 800));
    // The results fit a margin of 60 across and 90 down: 1024 - 60 = 964 and 700 - 90 = 610. On
    // the 600 by 600 screen that would give 540 by 510, so the lower limits of 560 and 520 apply
    // instead.
    EXPECT_EQ (openingSize ({ 1280, 800 }, { 1024, 700 }), Size (964, 610));
    EXPECT_EQ (openingSize ({ 1280, 800 }, { 600, 600 }), Size (560, 520));
}
} // namespace bv::test
