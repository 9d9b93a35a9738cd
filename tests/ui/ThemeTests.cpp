/*
 * Checks fonts, label fitting, buttons and the lockup by measuring text and by reading pixels from
 * pictures drawn off the screen. Expected colours come from the palette and expected widths from
 * the fonts, so a change to either moves the expectation with it. Pixels are compared by nearest
 * colour, by equality or by summed alpha, depending on how exactly the drawing can be foretold.
 */
#include "support/Screen.h"
#include "ui/theme/LookAndFeel.h"
#include "ui/theme/Theme.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <set>

namespace bv::test
{
namespace
{
class Theme : public testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
};

/** Of the colours that a button's body can take, the one nearest to a pixel. */
juce::String familyOf (juce::Colour pixel)
{
    const std::pair<const char*, juce::Colour> families[] { { "grey", pal().raised },
                                                            { "amber", pal().amber },
                                                            { "deep", pal().amberDeep } };
    // The distance is the sum of the differences in red, green and blue, so shading moves a pixel
    // a little without moving it to another family. On a tie the family listed first wins.
    const auto distance = [pixel] (juce::Colour colour)
    {
        return std::abs (pixel.getRed() - colour.getRed()) + std::abs (pixel.getGreen() - colour.getGreen())
               + std::abs (pixel.getBlue() - colour.getBlue());
    };

    return std::ranges::min (families, {}, [&] (const auto& family) { return distance (family.second); }).first;
}

TEST_F (Theme, ALabelShrinksALittleThenLosesItsSpacingThenShrinksToSeven)
{
    const auto spaced = juce::String::fromUTF8 ("G\u2009A\u2009T\u2009E");

    // The width is cut to whole pixels and two are added, so the text just fits at that height.
    const auto roomFor = [] (const juce::String& text, float height)
    { return static_cast<int> (textWidth (uiFont (height, true), text)) + 2; };

    // From row to row the room shrinks. The spaced text gives way from 20 to 18.5; then the
    // spacing goes and the height returns to 20, since the narrower text fits again; then it falls
    // through 12 to 7, where it stays even with no room at all.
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
    // An i and a W are equally wide only in a face of fixed pitch, so a proportional fallback font
    // would fail here.
    EXPECT_EQ (textWidth (monoFont (12.0f), "iiii"), textWidth (monoFont (12.0f), "WWWW"));
    EXPECT_GT (textWidth (uiFont (12.0f, true), "Quilo"), textWidth (uiFont (12.0f), "Quilo"));

    for (const auto& font : { uiFont (12.0f), uiFont (12.0f, true), monoFont (12.0f) })
    {
        const auto outlineOf = [&font] (juce::juce_wchar character)
        {
            const auto typeface = font.getTypefacePtr();
            juce::Path outline;
#if JUCE_MAJOR_VERSION >= 8
            // Glyphs are numbered by the face now; a character that it lacks gets the face's empty box, glyph 0.
            const auto glyph = typeface->getNominalGlyphForCodepoint (character).value_or (0);
            typeface->getOutlineForGlyph (font.getMetricsKind(), static_cast<int> (glyph), outline);
#else
            typeface->getOutlineForGlyph (static_cast<int> (character), outline);
#endif
            return outline.toString();
        };

        // Stands for a character that the faces lack, so its outline is the one drawn for anything
        // missing. A symbol with the same outline would be missing too; the thin space passes
        // because its outline is not that box.
        constexpr juce::juce_wchar inNoLatinFont = 0x4e00;

        for (const auto symbol : juce::String::fromUTF8 ("·…©−\u2009"))
            EXPECT_NE (outlineOf (symbol), outlineOf (inNoLatinFont)) << static_cast<int> (symbol);
    }
}

TEST_F (Theme, AButtonIsFlatWhileDisabledAndAmberWhenItsColourIsAmberLike)
{
    LookAndFeel look;

    // The second row disables only the parent, which must make the button look disabled too.
    // Toggling tells the last colours apart: amber stays amber when on, while blue turns to the
    // deep amber.
    const struct
    {
        bool enabled, parentEnabled, toggled;
        juce::Colour colour;
        const char* family;
        bool flat;
    } cases[] {
        { false, true, true, pal().amber, "grey", true },   { true, false, false, pal().amber, "grey", true },
        { true, true, false, pal().amber, "amber", false }, { true, true, true, pal().amber, "amber", false },
        { true, true, false, pal().warn, "amber", false },  { true, true, true, pal().blue, "deep", false },
        { true, true, false, pal().raised, "grey", false },
    };

    for (const auto& c : cases)
    {
        juce::Component parent;
        juce::TextButton button;
        // The button inherits the look from its parent. The look is declared outside the loop
        // because it must outlive the components that use it.
        parent.setLookAndFeel (&look);
        parent.addAndMakeVisible (button);
        parent.setEnabled (c.parentEnabled);
        button.setEnabled (c.enabled);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        // Both colours are set so that the row's colour applies whether the button is toggled or
        // not.
        button.setColour (juce::TextButton::buttonColourId, c.colour);
        button.setColour (juce::TextButton::buttonOnColourId, c.colour);
        button.setSize (100, 40);

        // Below the sheen and clear of the caption.
        const auto picture = button.createComponentSnapshot (button.getLocalBounds());
        // Two heights in one column: a shaded body differs between them, a flat one does not.
        const auto upper = picture.getPixelAt (6, 24), lower = picture.getPixelAt (6, 36);

        SCOPED_TRACE (testing::Message() << c.enabled << c.parentEnabled << c.toggled << " " << c.colour.toString());
        EXPECT_EQ (familyOf (upper).toStdString(), c.family);
        EXPECT_EQ (upper == lower, c.flat);
    }
}

TEST_F (Theme, TheLockupsBarsRestOnTheirMidLineAndItsWordsNeedTextAlpha)
{
    constexpr float nameHeight = 40.0f, gap = 46.0f;
    const juce::Rectangle<float> area (40.0f, 0.0f, 300.0f, 100.0f);

    const auto draw = [&] (float level, float textAlpha)
    {
        juce::Image picture (juce::Image::ARGB, 420, 100, true);
        juce::Graphics g (picture);
        EXPECT_EQ (drawLockup (g, area, nameHeight, level, textAlpha, gap), lockupWidth (nameHeight, gap));
        return picture;
    };

    // A bar a pixel high, at the mark's strongest alpha of 0.4, covers at most that much of a column.
    const auto resting = draw (0.0f, 0.0f);
    // 0.4 of 255 is 102, and 4 more allow for rounding. Alpha is summed down the column because a
    // bar that straddles two rows splits its coverage between them, yet the sum stays the same.
    const auto mostCoverage = juce::roundToInt (0.4f * 255.0f) + 4;
    std::set<int> rows;
    auto bars = 0, greatestCoverage = 0;

    for (int x = 0, before = 0; x < resting.getWidth(); ++x)
    {
        auto coverage = 0;

        for (int y = 0; y < resting.getHeight(); ++y)
        {
            if (const auto alpha = resting.getPixelAt (x, y).getAlpha(); alpha > 0)
            {
                rows.insert (y);
                coverage += alpha;
            }
        }

        greatestCoverage = std::max (greatestCoverage, coverage);
        // A bar is counted where an inked column follows a blank one, so its width does not
        // matter.
        bars += coverage > 0 && before == 0 ? 1 : 0;
        before = coverage;
    }

    EXPECT_EQ (bars, 52);
    EXPECT_LE (greatestCoverage, mostCoverage);
    EXPECT_LE (rows.size(), 2u) << "The bars lie on one line, and no word is drawn.";

    EXPECT_GT (differingPixels (draw (1.0f, 1.0f), draw (1.0f, 0.0f)), 500);
    // A level above 1 must draw just as 1 does.
    EXPECT_EQ (differingPixels (draw (2.5f, 1.0f), draw (1.0f, 1.0f)), 0);
}
} // namespace
} // namespace bv::test
