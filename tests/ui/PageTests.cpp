/*
 * Checks what the text pages say and how long the splash stays. The page tests build the blocks,
 * join their texts and search them, comparing the About page with the build and with files on the
 * machine that runs the test. The splash tests call its timer by hand and count the ticks until it
 * has deleted itself, so no real time passes.
 */
#include "support/Mouse.h"
#include "ui/pages/About.h"
#include "ui/pages/Manual.h"
#include "ui/pages/Splash.h"

#include <gtest/gtest.h>

#include <map>

namespace bv::test
{
namespace
{
class Pages : public testing::Test
{
protected:
    static juce::StringArray textsOf (const std::vector<TextPage::Block>& blocks)
    {
        juce::StringArray texts;

        for (const auto& block : blocks)
            texts.add (block.text);

        return texts;
    }

    /** Ticks the splash until it has deleted itself, at most `limit` times. */
    static int ticksUntilGone (juce::Component::SafePointer<Splash> splash, int limit = 500)
    {
        // A SafePointer turns null when its component is deleted, so the loop can still test it
        // after the tick that ended the splash. A splash that outlives the limit gives back the
        // limit itself.
        auto ticks = 0;

        for (; splash != nullptr && ticks < limit; ++ticks)
            splash->timerCallback();

        return ticks;
    }

    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F (Pages, TheManualNamesTheKeysThatTheUserHas)
{
    Keymap keymap;
    // R was the key of record; giving it to playStop leaves record without one, which the first
    // sentence must then say.
    keymap.set (Action::playStop, juce::KeyPress ('r'));
    const auto text = textsOf (Manual::build (keymap)).joinIntoString ("\n");

    EXPECT_TRUE (text.contains ("Press (unassigned) to record, or ~ to punch and roll."));
    EXPECT_TRUE (text.contains ("Hit R to stop recording"));
    EXPECT_FALSE (text.containsAnyOf ("{}"));
}

TEST_F (Pages, AboutIsTrueOfThisBuild)
{
    const auto texts = textsOf (About::build());
    const auto all = texts.joinIntoString ("\n");

    const auto library = all.fromFirstOccurrenceOf ("loaded at run time from:\n", false, false)
                             .upToFirstOccurrenceOf ("\n", false, false);
    EXPECT_TRUE (library.contains ("libmp3lame") && juce::File (library).existsAsFile()) << library;

    const auto built = juce::Time::fromISO8601 (texts[2].fromLastOccurrenceOf ("built ", false, false));
    // A stamp that cannot be parsed comes back as the default Time, so this comparison also proves
    // that the parsing worked.
    EXPECT_GT (built, juce::Time());
    EXPECT_LE (built, juce::Time::getCurrentTime());

    EXPECT_TRUE (all.contains ("JUCE " + juce::String (JUCE_MAJOR_VERSION) + "." + juce::String (JUCE_MINOR_VERSION)));
    EXPECT_TRUE (all.contains ("libmpg123"));

    // The licence that the installed framework's own notice gives for the whole of it.
    const auto notice = juce::File ("/usr/share/doc/juce-modules-source/copyright").loadFileAsString();
    const auto licence = notice.fromFirstOccurrenceOf ("\nFiles: *\n", false, false)
                             .fromFirstOccurrenceOf ("\nLicense: ", false, false)
                             .upToFirstOccurrenceOf ("\n", false, false);
    const std::map<juce::String, juce::String> named { { "GPL-3", "the GNU General Public License, version 3" },
                                                       { "AGPL-3",
                                                         "the GNU Affero General Public License, version 3" } };
    // A notice that is missing or names another licence stops the test here, before at() would
    // throw.
    ASSERT_TRUE (named.contains (licence)) << licence;
    EXPECT_TRUE (all.contains (named.at (licence)));
}

TEST_F (Pages, RebuildingAboutLeavesOneSetOfLinksOnAPageOfTheSameHeight)
{
    About about;
    const auto& viewport = dynamic_cast<juce::Viewport&> (*about.getChildComponent (0));
    const auto height = viewport.getViewedComponent()->getHeight();

    about.rebuild();
    EXPECT_EQ (viewport.getViewedComponent()->getBounds(), juce::Rectangle<int> (540, height));
    // Links left over from the first build would be counted here as well.
    EXPECT_EQ (viewport.getViewedComponent()->getNumChildComponents(), 2);
}

TEST_F (Pages, TheSplashGivesWayToABox)
{
    juce::Component box;
    box.enterModalState (false);
    EXPECT_EQ (ticksUntilGone (new Splash), 1);
}

TEST_F (Pages, TheSplashWaitsForItsReleaseAndItsTimeButAClickClosesItAtOnce)
{
    constexpr auto ticksShown = 83, ticksToFade = 18;

    auto* released = new Splash;
    released->held = false;
    EXPECT_EQ (ticksUntilGone (released), ticksShown + ticksToFade);

    auto* held = new Splash;
    // Three hundred ticks are well over the 83 + 18 = 101 that a released splash lasts. The
    // assertion has to come before the click, which would otherwise reach for a splash that had
    // already deleted itself.
    ASSERT_EQ (ticksUntilGone (held, 300), 300);
    Mouse (*held).click ({});
    EXPECT_EQ (ticksUntilGone (held), ticksToFade);
}
} // namespace
} // namespace bv::test
