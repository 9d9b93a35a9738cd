/*
 * Draws the labels, text lines, boxes and gradients that controls are built from. drawLabel() lets
 * fitLabel() choose the spacing and height, narrows the font if the result is still too wide, and
 * draws it through drawTextLine(). The functions leave their last colour, fill or font set in the
 * graphics context, so a caller must set its own before it draws anything else.
 */
#include "ui/theme/Drawing.h"

#include "ui/theme/Fonts.h"
#include "ui/theme/Palette.h"

namespace bv
{
namespace
{
juce::String thinSpaced (const juce::String& text)
{
    constexpr juce::juce_wchar thinSpace = 0x2009;
    juce::String spaced;

    for (const auto character : text)
    {
        // Spaces go between the characters only, so a label is not pushed off centre by one at its
        // end.
        if (spaced.isNotEmpty())
            spaced += thinSpace;

        spaced += character;
    }

    return spaced;
}
} // namespace

FittedLabel fitLabel (const juce::String& text, float height, int width)
{
    constexpr auto heightStep = 0.5f;
    constexpr auto mostShrinkWhileSpaced = 1.5f;
    constexpr auto smallestHeight = 7.0f;

    // One pixel stays free: in a width of 60 the text may take 59.
    const auto fits = [width] (const FittedLabel& label)
    { return textWidth (uiFont (label.height, true), label.text) <= static_cast<float> (width - 1); };

    const auto plain = text.toUpperCase();
    const auto spaced = thinSpaced (plain);

    // Steps of 0.5 add up exactly in a float, so four heights are tried: a label of 11 goes
    // through 11, 10.5, 10 and 9.5.
    for (auto shrink = 0.0f; shrink <= mostShrinkWhileSpaced; shrink += heightStep)
        if (const FittedLabel label { spaced, height - shrink }; fits (label))
            return label;

    // A label that starts below 7 skips the second search and takes the last height tried above
    // without its spacing, so 6.5 gives 5.
    if (height < smallestHeight)
        return { plain, height - mostShrinkWhileSpaced };

    FittedLabel label { plain, height };

    // Without the spacing the search begins again at full height. It stops before going under 7,
    // so 9.8 can fall to 7.3, and the label may still be too wide then.
    while (! fits (label) && label.height - heightStep >= smallestHeight)
        label.height -= heightStep;

    return label;
}

void drawLabel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour,
                float height, juce::Justification justification)
{
    const auto label = fitLabel (text, height, area.getWidth());
    const auto font = uiFont (label.height, true);

    // What is too wide even at the smallest height is squeezed, rather than lose its last letters.
    const auto share = static_cast<float> (area.getWidth() - 1) / std::max (textWidth (font, label.text), 1.0f);
    // A text 80 wide in an area of 61 gives 60 / 80 = 0.75, the narrowest scale allowed. One that
    // fits gives at least 1 and keeps its shape.
    const auto squeeze = std::clamp (share, 0.75f, 1.0f);
    drawTextLine (g, area, label.text, colour, font.withHorizontalScale (squeeze), justification);
}

void drawTextLine (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour,
                   const juce::Font& font, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, area, justification, false);
}

void drawPanel (juce::Graphics& g, juce::Rectangle<float> area)
{
    setVerticalGradient (g, area, pal().raised, pal().raisedLow);
    g.fillRect (area);
    g.setColour (pal().line);
    g.drawRect (area.reduced (0.5f), 1.0f);
}

void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    drawOutlinedBox (g, area, cornerRadius, pal().well, pal().line);
}

void drawDisabledFace (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    g.setColour (pal().raisedLow);
    g.fillRoundedRectangle (area, cornerRadius);
    // The uint8 selects the overload that counts alpha from 0 to 255; 0x99 is 153, or 0.6.
    g.setColour (pal().line.withAlpha (juce::uint8 { 0x99 }));
    g.drawRoundedRectangle (area, cornerRadius, 1.0f);
}

void drawOutlinedBox (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour fill,
                      juce::Colour outline)
{
    g.setColour (fill);
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (outline);
    // The line is centred on the path, so moving it in by half a pixel keeps it within the filled
    // area.
    g.drawRoundedRectangle (area.reduced (0.5f), cornerRadius, 1.0f);
}

void setVerticalGradient (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    // The gradient is tied to the area's own top and bottom, so the shape filled next should span
    // the same height to show both colours in full.
    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
}
} // namespace bv
