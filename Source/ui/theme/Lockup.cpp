/*
 * Measures and paints a bold name with a spaced-out tag line under it, over a row of translucent
 * bars. The measuring and the drawing functions both build a Metrics from the name height, so a
 * width or height asked for beforehand matches what is painted. drawLockup() paints the bars first
 * and the words over them. The header variant is the same drawing at fixed sizes, with the bars
 * fully grown.
 */
#include "ui/theme/Lockup.h"

#include "platform/Version.h"
#include "ui/theme/Fonts.h"
#include "ui/theme/Palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bv
{
namespace
{
constexpr auto tagLine = "POWERED BY BREVLIN";

constexpr float headerNameHeight = 20.0f;
constexpr float headerGap = 46.0f;

/** Everything about the lockup follows from the height of its name. */
struct Metrics
{
    // The defaults below are worked out in order of declaration, so this stays first and capHeight
    // stays ahead of barsHalfHeight. A height of 20 gives capitals of 14.4, a tag of 7 and bars
    // reaching 9.2 either side of their centre.
    float nameHeight;
    float capHeight = 0.72f * nameHeight;
    float lineGap = 0.2f * nameHeight;
    // Below a name height of about 17 the tag stops shrinking: 15 would give 5.25, and the floor
    // makes it 6.
    float tagHeight = std::max (6.0f, 0.35f * nameHeight);
    float tagSpacing = 0.095f * nameHeight;
    float barsLeadIn = 0.4f * nameHeight;
    float barsHalfHeight = 0.1f * nameHeight + capHeight / 2.0f;
};

/** Spaces the text out a character at a time and returns its width. With no graphics it only measures. */
float tracked (juce::Graphics* g, float x, float baseline, const juce::String& text, const juce::Font& font,
               float spacing)
{
    const auto left = x;

    for (const auto character : text)
    {
        const auto letter = juce::String::charToString (character);

        // Rounding happens in the drawing call alone, while x keeps its fraction, so errors do not
        // add up along the line.
        if (g != nullptr)
            g->drawSingleLineText (letter, juce::roundToInt (x), juce::roundToInt (baseline));

        x += textWidth (font, letter) + spacing;
    }

    // The loop also adds a gap after the last letter, which is taken off here. Empty text would
    // come out as minus one gap, hence the floor of 0.
    return std::max (0.0f, x - left - spacing);
}

/** A bar's share of the full height: a swell, a slow wave and a fast flutter, which together look like speech. */
float barShape (int bar, float position)
{
    constexpr auto pi = std::numbers::pi_v<float>;
    constexpr auto goldenAngle = 2.399963f;

    // sin (pi) comes out just below zero in single precision, where pow() has no answer.
    const auto swell = std::pow (std::max (0.0f, std::sin (pi * position)), 0.7f);
    const auto wave = std::abs (std::sin (4.1f * pi * position + 0.7f));
    const auto flutter = std::abs (std::sin (goldenAngle * static_cast<float> (bar)));

    // The swell lifts the first factor from 0.55 at either end to 1 in the middle. Nothing here is
    // random, so a bar keeps its shape from one repaint to the next.
    return std::clamp ((0.55f + 0.45f * swell) * (0.4f + 0.6f * wave) * (0.78f + 0.22f * flutter), 0.12f, 1.0f);
}

void drawBars (juce::Graphics& g, juce::Range<float> span, float centreY, float fullHalfHeight)
{
    constexpr auto numBars = 52;
    const auto pitch = span.getLength() / numBars;
    const auto width = std::max (0.2f * pitch, 0.8f);

    for (int bar = 0; bar < numBars; ++bar)
    {
        // Dividing by one less than the count puts the first bar at exactly 0 and the last, bar
        // 51, at exactly 1.
        const auto position = static_cast<float> (bar) / (numBars - 1);
        // At least half a pixel each way, so at level 0 the bars remain as a row of dots one pixel
        // high.
        const auto halfHeight = std::max (0.5f, barShape (bar, position) * fullHalfHeight);
        const auto centreX = span.getStart() + (static_cast<float> (bar) + 0.5f) * pitch;

        // The opacity falls off as a parabola, from 0.4 in the middle to 0.1 at both ends.
        g.setColour (pal().mint.withAlpha (0.4f * (1.0f - 0.75f * juce::square (2.0f * position - 1.0f))));
        g.fillRoundedRectangle (centreX - width / 2.0f, centreY - halfHeight, width, 2.0f * halfHeight, width / 2.0f);
    }
}

void drawWords (juce::Graphics& g, const Metrics& metrics, float x, float top, float alpha)
{
    const juce::String name (productName);
    const auto initial = name.substring (0, 1);
    const auto nameFont = uiFont (metrics.nameHeight, true);
    const auto baseline = top + metrics.capHeight;

    g.setFont (nameFont);
    g.setColour (pal().amber.withMultipliedAlpha (alpha));
    g.drawSingleLineText (initial, juce::roundToInt (x), juce::roundToInt (baseline));
    g.setColour (pal().text.withMultipliedAlpha (alpha));
    // The rest of the name starts where the initial ends, so the initial must be measured in the
    // same font that draws it.
    g.drawSingleLineText (name.substring (1), juce::roundToInt (x + textWidth (nameFont, initial)),
                          juce::roundToInt (baseline));

    const auto tagFont = uiFont (metrics.tagHeight, true);
    g.setFont (tagFont);
    g.setColour (pal().dim.withMultipliedAlpha (alpha));
    tracked (&g, x, baseline + metrics.lineGap + 0.78f * metrics.tagHeight, tagLine, tagFont, metrics.tagSpacing);
}
} // namespace

float lockupWidth (float nameHeight, float gap)
{
    const Metrics metrics { nameHeight };
    const auto nameWidth = textWidth (uiFont (nameHeight, true), productName);
    const auto tagWidth = tracked (nullptr, 0.0f, 0.0f, tagLine, uiFont (metrics.tagHeight, true), metrics.tagSpacing);

    return std::max (nameWidth, tagWidth) + gap;
}

float lockupHeight (float nameHeight)
{
    const Metrics metrics { nameHeight };
    return metrics.capHeight + metrics.lineGap + metrics.tagHeight;
}

float drawLockup (juce::Graphics& g, juce::Rectangle<float> area, float nameHeight, float level, float textAlpha,
                  float gap)
{
    const Metrics metrics { nameHeight };
    const auto width = lockupWidth (nameHeight, gap);
    const auto top = area.getCentreY() - lockupHeight (nameHeight) / 2.0f;

    drawBars (g, { area.getX() - metrics.barsLeadIn, area.getX() + width }, top + metrics.capHeight / 2.0f,
              std::clamp (level, 0.0f, 1.0f) * metrics.barsHalfHeight);

    // Invisible words are skipped, but the returned width still counts them, so a layout does not
    // shift while they fade.
    if (textAlpha > 0.001f)
        drawWords (g, metrics, area.getX(), top, textAlpha);

    return width;
}

int markSpan()
{
    // Measured on the first call and then kept, so the fonts must be usable by that time.
    static const auto span = static_cast<int> (std::ceil (lockupWidth (headerNameHeight, headerGap))) + 20;
    return span;
}

void drawHeaderLockup (juce::Graphics& g, juce::Rectangle<int> header)
{
    // drawLockup() takes the left edge and the vertical centre from this area, not its width. The
    // words start 30 pixels in, and the bars 8 pixels before them, at 22.
    const auto area = header.withWidth (markSpan() + 20).withTrimmedLeft (30);
    drawLockup (g, area.toFloat(), headerNameHeight, 1.0f, 1.0f, headerGap);
}
} // namespace bv
