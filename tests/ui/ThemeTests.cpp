#include "ui/theme/Theme.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace bv::test
{
namespace
{
class Theme : public testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F (Theme, ALabelShrinksALittleThenLosesItsSpacingThenShrinksToSeven)
{
    const auto spaced = juce::String::fromUTF8 ("G\u2009A\u2009T\u2009E");

    const auto roomFor = [] (const juce::String& text, float height)
    { return static_cast<int> (textWidth (uiFont (height, true), text)) + 2; };

    const struct
    {
        int width;
        juce::String text;
        float height;
    } cases[] {
        { roomFor (spaced, 20.0f), spaced, 20.0f },
        { roomFor (spaced, 18.5f), spaced, 18.5f },
        { roomFor ("GATE", 20.0f), "GATE", 20.0f },
        { roomFor ("GATE", 12.0f), "GATE", 12.0f },
        { 0, "GATE", 7.0f },
    };

    for (const auto& [width, text, height] : cases)
    {
        const auto label = fitLabel ("Gate", 20.0f, width);
        EXPECT_EQ (label.text, text) << width;
        EXPECT_EQ (label.height, height) << width;
    }
}

TEST_F (Theme, TheFontsAreTheRightFacesAndHaveEverySymbolThatWeDraw)
{
    EXPECT_EQ (textWidth (monoFont (12.0f), "iiii"), textWidth (monoFont (12.0f), "WWWW"));
    EXPECT_GT (textWidth (uiFont (12.0f, true), "Quilo"), textWidth (uiFont (12.0f), "Quilo"));

    for (const auto& font : { uiFont (12.0f), uiFont (12.0f, true), monoFont (12.0f) })
    {
        const auto outlineOf = [&font] (juce::juce_wchar character)
        {
            juce::Path outline;
            font.getTypefacePtr()->getOutlineForGlyph (static_cast<int> (character), outline);
            return outline.toString();
        };

        constexpr juce::juce_wchar inNoLatinFont = 0x4e00;

        for (const auto symbol : juce::String::fromUTF8 ("·…©−\u2009"))
            EXPECT_NE (outlineOf (symbol), outlineOf (inNoLatinFont)) << static_cast<int> (symbol);
    }
}
} // namespace
} // namespace bv::test
