/*
 * Drives the chain panel, the export panel and the ACX cards through their public members and
 * simulated mouse input. Settings go in through setSettings and are read back through settings,
 * while clicks and wheel turns go to the child components themselves. Each test builds its own
 * panels, so no state passes between tests, and the layout tests resize one pair of panels
 * repeatedly and inspect the children's bounds.
 */
#include "support/MessageLoop.h"
#include "support/Mouse.h"
#include "ui/panels/AcxCards.h"
#include "ui/panels/ExportPanel.h"
#include "ui/panels/StripPanel.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
/** Every value differs from its default and from its neighbours, so that a crossed wire shows. */
constexpr MasterSettings unusual { true,   60.0, false, 2.0,   false, 5.0,   false, 3,     true,
                                   7000.0, 9.0,  false, -45.0, 30.0,  false, -25.0, false, -6.0 };

struct BottomPanel : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
};

int visibleChildren (const juce::Component& parent)
{
    return static_cast<int> (std::ranges::count_if (parent.getChildren(), &juce::Component::isVisible));
}

void expectControlsApartAndInside (const juce::Component& panel)
{
    juce::RectangleList<int> taken;

    for (const auto* child : panel.getChildren())
    {
        if (! child->isVisible())
            continue;

        // An empty rectangle overlaps nothing, so a control squeezed to no size would pass the
        // overlap check.
        EXPECT_FALSE (child->getBounds().isEmpty());
        EXPECT_TRUE (panel.getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
        EXPECT_FALSE (taken.intersectsRectangle (child->getBounds())) << child->getBounds().toString();
        taken.add (child->getBounds());
    }
}
} // namespace

TEST_F (BottomPanel, TheChainPanelGivesBackWhatItWasShownHeldToItsKnobs)
{
    StripPanel panel;
    panel.onChange = [] { FAIL() << "The owner's own change is not reported."; };
    EXPECT_EQ (panel.settings(), MasterSettings());

    panel.setSettings (unusual);
    EXPECT_EQ (panel.settings(), unusual);
    EXPECT_EQ (panel.gateLevelKnob.valueText(), "-45.0 dB");
    EXPECT_EQ (panel.compKnob.valueText(), "Heavy");

    // 9 is held to 3 and 3.0 to 0.0, the ends of their ranges. The roll-off moves to the nearest
    // step: 69 to 60, and 70, halfway, up to 80.
    panel.setSettings ({ .rollOffHz = 69.0, .compAmount = 9, .ceiling = 3.0 });
    EXPECT_EQ (panel.settings(), (MasterSettings { .rollOffHz = 60.0, .compAmount = 3, .ceiling = 0.0 }));

    panel.setSettings ({ .rollOffHz = 70.0 });
    EXPECT_EQ (panel.settings().rollOffHz, 80.0);
}

TEST_F (BottomPanel, EveryControlOfTheChainReportsItsChangeAndDefaultsReportsOnce)
{
    StripPanel panel;
    panel.setSize (1280, StripPanel::height);
    int changes = 0;
    panel.onChange = [&] { ++changes; };

    for (auto* child : panel.getChildren())
    {
        if (dynamic_cast<Module*> (child) == nullptr)
            continue;

        Mouse (*child).click ({ 10, 10 });

        for (auto* knob : child->getChildren())
            Mouse (*knob).wheel ({}, 1.0f);
    }

    Mouse (panel.listening).click ({ 140, 30 });
    // Eight modules and ten knobs match the eight switches and ten numbers in unusual; the last
    // report is the listening choice.
    EXPECT_EQ (changes, 8 + 10 + 1);

    // Many values go back at once with one report, and the listening mode stays where the click
    // put it.
    panel.defaultsButton.onClick();
    EXPECT_EQ (changes, 8 + 10 + 1 + 1);
    EXPECT_EQ (panel.settings(), MasterSettings());
    EXPECT_EQ (panel.listeningMode(), StripPanel::esses);
}

TEST_F (BottomPanel, ACallbackMayDeleteThePanel)
{
    auto panel = std::make_unique<StripPanel>();
    juce::String afterwards;

    // Resetting the panel destroys its onApply member while this lambda runs, so reading held
    // afterwards needs the running callable to outlive the panel.
    panel->onApply = [&, held = juce::String::repeatedString ("x", 3)]
    {
        panel.reset();
        afterwards = held;
    };

    panel->applyButton.triggerClick();
    deliverPendingMessages();
    EXPECT_EQ (afterwards, "xxx");
}

TEST_F (BottomPanel, ControlsFitWithoutOverlappingAtOrdinaryWidths)
{
    StripPanel chain;
    ExportPanel exporting;

    for (const auto width : { 1040, 1280, 2560 })
    {
        chain.setSize (width, StripPanel::height);
        exporting.setSize (width, ExportPanel::height);
        expectControlsApartAndInside (chain);
        expectControlsApartAndInside (exporting);
    }
}

TEST_F (BottomPanel, InANarrowWindowAControlIsUsableOrLeftOut)
{
    StripPanel chain;
    ExportPanel exporting;

    // A control may give way entirely, at width 0, but one that stays has at least 55 pixels. The
    // format switch has to keep at least 280 throughout.
    for (int width = 560; width < 1040; width += 10)
    {
        chain.setSize (width, StripPanel::height);
        exporting.setSize (width, ExportPanel::height);
        EXPECT_GE (exporting.formatSwitch.getWidth(), 280) << width;

        for (const auto* panel : std::initializer_list<juce::Component*> { &chain, &exporting })
            for (const auto* child : panel->getChildren())
                EXPECT_TRUE (child->getWidth() == 0 || child->getWidth() >= 55) << width;
    }
}

TEST_F (BottomPanel, HeadAndTailAreLeftAloneUntilTheirModuleIsSwitchedOn)
{
    ExportPanel panel;
    // Format 17 is held to mp3At192. With a head of 0.0 the module is off and both lengths read
    // 0.0, yet the tail of 2.0 is kept and returns with the click, the head then being 0.5.
    panel.setSettings ({ .format = 17, .mono = false, .head = 0.0, .tail = 2.0 });
    EXPECT_EQ (panel.settings(), (ExportSettings { ExportSettings::mp3At192, false, 0.0, 0.0 }));

    Mouse (panel.headAndTailModule).click ({ 10, 10 });
    EXPECT_EQ (panel.settings(), (ExportSettings { ExportSettings::mp3At192, false, 0.5, 2.0 }));
}

TEST_F (BottomPanel, EachStateOfAnExportOffersOnlyItsOwnControls)
{
    ExportPanel panel;
    EXPECT_EQ (visibleChildren (panel), 5);
    EXPECT_FALSE (panel.okButton.isVisible());

    panel.showExporting();
    EXPECT_EQ (visibleChildren (panel), 0);

    // 0.501 is too close to the 0.5 on show to be taken, 0.503 is far enough, and 7.0 is held to
    // 1.0.
    for (const auto& [reported, shown] : { std::pair { 0.5, 0.5 }, { 0.501, 0.5 }, { 0.503, 0.503 }, { 7.0, 1.0 } })
    {
        panel.setProgress (reported);
        EXPECT_EQ (panel.progress(), shown);
    }

    panel.showChoices();
    EXPECT_EQ (visibleChildren (panel), 5);

    panel.showExporting();
    EXPECT_EQ (panel.progress(), 0.0);

    panel.showResult ({}, {});
    EXPECT_EQ (visibleChildren (panel), 1);
    EXPECT_TRUE (panel.okButton.isVisible());
}

TEST (AcxCards, EachCardJudgesItsOwnLevel)
{
    // The first two results leave the later fields at their defaults and get no HEAD / TAIL card.
    // Where it appears, it shows the higher of two levels: -66 out of -70 and -66, then -64 out of
    // -64 and -66.
    const std::pair<AcxResult, const char*> cases[] {
        { { -20.0, -4.0, -65.0 }, "+RMS -20 +PEAK -4 +NOISE FLOOR -65 " },
        { { -24.0, -4.0, -59.0 }, "!RMS -24 +PEAK -4 !NOISE FLOOR -59 " },
        { { -20.0, -2.0, -65.0, 9.0, 44100.0, 0.3, 3.0, -70.0, -66.0, -55.0, -55.0 },
          "+RMS -20 !PEAK -2 +NOISE FLOOR -65 +HEAD / TAIL -66 " },
        { { -20.0, -4.0, -65.0, 9.0, 44100.0, 0.8, 3.0, -64.0, -66.0, -45.0, -55.0 },
          "+RMS -20 +PEAK -4 +NOISE FLOOR -65 !HEAD / TAIL -64 " }
    };

    for (const auto& [result, expected] : cases)
    {
        juce::String text;

        for (const auto& card : acxCardsFor (result))
            text << (card.passes ? "+" : "!") << card.title << " " << juce::roundToInt (card.valueDb) << " ";

        EXPECT_EQ (text, expected);
    }
}
} // namespace bv::test
