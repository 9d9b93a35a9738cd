#include "ui/theme/Fonts.h"

namespace bv
{
namespace
{
struct Family
{
    juce::String name;
    juce::String plainStyle;
};

// JUCE 7 has no fallback for a missing glyph, and DejaVu draws every symbol that we use.
Family dejaVuOr (const juce::String& dejaVuName, const juce::String& systemName)
{
    if (juce::Font::findAllTypefaceNames().contains (dejaVuName))
        return { dejaVuName, "Book" };

    return { systemName, "Regular" };
}

juce::Font makeFont (const Family& family, float height, bool bold)
{
    const auto style = bold ? juce::String ("Bold") : family.plainStyle;

#if JUCE_MAJOR_VERSION >= 8
    // The legacy metrics give a face the size that it had before fonts were described by options.
    return juce::FontOptions (family.name, style, height).withMetricsKind (juce::TypefaceMetricsKind::legacy);
#else
    return { family.name, style, height };
#endif
}
} // namespace

juce::Font uiFont (float height, bool bold)
{
    static const auto family = dejaVuOr ("DejaVu Sans", juce::Font::getDefaultSansSerifFontName());
    return makeFont (family, height, bold);
}

juce::Font monoFont (float height)
{
    static const auto family = dejaVuOr ("DejaVu Sans Mono", juce::Font::getDefaultMonospacedFontName());
    return makeFont (family, height, false);
}

float textWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    // Text is shaped now, so only a shaped line knows its width.
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}

juce::TextLayout layOutText (const juce::String& text, const juce::Font& font, juce::Colour colour, int width)
{
    juce::AttributedString run;
    run.append (text, font, colour);

    juce::TextLayout layout;
    layout.createLayout (run, static_cast<float> (width));
    return layout;
}
} // namespace bv
