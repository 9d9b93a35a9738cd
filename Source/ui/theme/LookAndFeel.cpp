/*
 * Paints buttons, the menu bar and popup menu items in the palette, and leaves the rest to
 * DialogLook. A button is painted in two steps: drawButtonBackground() picks a ButtonFace from the
 * button's state and fills, glosses and outlines the body, then drawButtonText() fits the caption
 * on top. The accent style is carried by the button's own colour, which makeAccentButton() sets
 * and isAmberLike() recognises, so those two must agree. The other colours are read from pal() at
 * the time of painting or registered by the constructor.
 */
#include "ui/theme/LookAndFeel.h"

#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
constexpr auto buttonCorner = 10.0f;

/** How a button's body is painted. */
struct ButtonFace
{
    juce::Colour top, bottom, outline;
    juce::uint8 sheenAlpha;
    float sheenShareOfHeight;
};

// A threshold test, not a comparison with the palette entry. The palette's amber has red 242 and
// green 169 and passes; amberDeep has red 122 and does not. A new amber must stay above both
// limits, or accent buttons would be drawn as ordinary ones.
bool isAmberLike (juce::Colour colour)
{
    return colour.getRed() > 200 && colour.getGreen() > 120;
}

ButtonFace accentFace (juce::Colour base, bool highlighted, bool down)
{
    // Pressed is tested first, because a button under the pointer can be both. The base is shaded
    // before the gradient is derived from it, so top, bottom and outline shift together.
    if (down)
        base = base.darker (0.22f);
    else if (highlighted)
        base = base.brighter (0.14f);

    return { base.brighter (0.16f), base.darker (0.14f), base.darker (0.35f), 0x24, 0.45f };
}

ButtonFace normalFace (bool highlighted, bool down)
{
    const auto outline = highlighted ? pal().line.brighter (0.25f) : pal().line;

    // A pressed face is darker at the bottom and has no sheen, which makes it look sunken. It
    // keeps the outline chosen above, so the hover outline survives the press.
    if (down)
        return { pal().raisedLow.darker (0.12f), pal().raisedLow.darker (0.18f), outline, 0, 0.0f };

    return { pal().raised.brighter (highlighted ? 0.14f : 0.03f), pal().raisedLow.darker (0.06f), outline,
             highlighted ? juce::uint8 { 0x0e } : juce::uint8 { 0x09 }, 0.5f };
}

void drawSheen (juce::Graphics& g, juce::Rectangle<float> body, const ButtonFace& face)
{
    constexpr auto corner = 8.5f;

    juce::Path sheen;
    // The left edge is at 2 and the width is 3 less than the body's. For a button 100 wide the
    // body is 99, so the sheen runs from 2 to 98 and leaves 2 pixels on each side. Rounding just
    // the top corners gives it a straight lower edge across the button.
    sheen.addRoundedRectangle (2.0f, 1.5f, body.getWidth() - 3.0f, body.getHeight() * face.sheenShareOfHeight, corner,
                               corner, true, true, false, false);
    g.setColour (juce::Colours::white.withAlpha (face.sheenAlpha));
    g.fillPath (sheen);
}
} // namespace

LookAndFeel::LookAndFeel()
{
    // These run after the DialogLook constructor, so they replace whatever it set for the same
    // ids.
    setColour (juce::ResizableWindow::backgroundColourId, pal().window);

    setColour (juce::TextEditor::backgroundColourId, pal().well);
    setColour (juce::TextEditor::textColourId, pal().text);
    setColour (juce::TextEditor::highlightColourId, pal().amber.withAlpha (juce::uint8 { 0x4c }));
    setColour (juce::TextEditor::focusedOutlineColourId, pal().amber);
    setColour (juce::TextEditor::outlineColourId, pal().line);
    setColour (juce::CaretComponent::caretColourId, pal().amber);

    setColour (juce::PopupMenu::backgroundColourId, pal().raised);
    setColour (juce::PopupMenu::textColourId, pal().text);
    setColour (juce::PopupMenu::headerTextColourId, pal().dim);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, pal().amberDeep);
    setColour (juce::PopupMenu::highlightedTextColourId, pal().text);
}

// The framework's own widgets ask for the default face, which may lack symbols that our menus and tooltips use.
juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Fonts that name a face of their own pass through untouched. For the default face, height and
    // boldness carry over to the interface font, and other styles such as italic do not.
    const auto isDefaultFace = font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName();
    return DialogLook::getTypefaceForFont (isDefaultFace ? uiFont (font.getHeight(), font.isBold()) : font);
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // The window is opaque, so the rounded corners would show whatever was last in its buffer.
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    DialogLook::drawTooltip (g, text, width, height);
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                        bool highlighted, bool down)
{
    // Half a pixel in on each side, so the one-pixel outline, which is centred on this edge, fills
    // whole pixels and is not cut off.
    const auto body = button.getLocalBounds().toFloat().reduced (0.5f);

    // This comes before the choice of face, so a disabled accent button looks like any other
    // disabled button.
    if (! button.isEnabled())
        return drawDisabledFace (g, body, buttonCorner);

    // The amber test comes first, so an amber background wins even when the button is switched on.
    // The background colour selects the face and is not itself painted.
    const auto face = isAmberLike (background)  ? accentFace (pal().amber, highlighted, down)
                      : button.getToggleState() ? accentFace (pal().amberDeep, highlighted, down)
                                                : normalFace (highlighted, down);

    setVerticalGradient (g, body, face.top, face.bottom);
    g.fillRoundedRectangle (body, buttonCorner);

    if (! down)
        drawSheen (g, body, face);

    // Only the buttons of boxes and choosers take the focus, and there it shows which one Return will press.
    g.setColour (button.hasKeyboardFocus (false) ? pal().amber : face.outline);
    g.drawRoundedRectangle (body, buttonCorner, 1.0f);
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto colourId =
        button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;

    const auto area = button.getLocalBounds().reduced (6, 0);
    auto font = getTextButtonFont (button, button.getHeight());

    // In a face as wide as DejaVu, "Master selection" would lose its last letters.
    if (const auto width = textWidth (font, button.getButtonText()); width > static_cast<float> (area.getWidth()))
        font.setHeight (font.getHeight() * static_cast<float> (area.getWidth()) / width);

    drawTextLine (g, area, button.getButtonText(), button.isEnabled() ? button.findColour (colourId) : pal().faint,
                  font, juce::Justification::centred);
}

// The button's height is ignored, so captions share one size until drawButtonText() has to shrink
// one.
juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return uiFont (13.0f, true);
}

/** The framework draws an item's key so small that a comma cannot be told from a full stop. */
void LookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool highlighted,
                                                const juce::PopupMenu::Item& item,
                                                const juce::PopupMenu::Options& options)
{
    // The item is const, so a copy loses its key. The base class then draws everything else, and
    // the key goes on top in a larger font.
    auto withoutKey = item;
    withoutKey.shortcutKeyDescription.clear();
    DialogLook::drawPopupMenuItemWithOptions (g, area, highlighted, withoutKey, options);

    drawTextLine (g, area.reduced (10, 0), item.shortcutKeyDescription, item.isEnabled ? pal().text : pal().dim,
                  uiFont (15.0f, true), juce::Justification::centredRight);
}

void LookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
{
    g.setColour (pal().panel);
    g.fillRect (0, 0, width, height);
    g.setColour (pal().line);
    g.fillRect (0, height - 1, width, 1);
}

juce::Font LookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return uiFont (14.0f);
}

void LookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                   const juce::String& itemText, bool mouseOverItem, bool menuOpen, bool,
                                   juce::MenuBarComponent& bar)
{
    const auto lit = mouseOverItem || menuOpen;

    if (lit)
    {
        // An open menu outranks the pointer, so its title stays amberDeep while the mouse is over
        // it.
        g.setColour (menuOpen ? pal().amberDeep : pal().raised);
        // The fill stops 4 pixels above the bottom: 3 to match the gap at the top, and 1 for the
        // separator line of the bar.
        g.fillRoundedRectangle (juce::Rectangle<int> (2, 3, width - 4, height - 7).toFloat(), 6.0f);
    }

    g.setColour (lit ? pal().text : pal().dim);
    g.setFont (getMenuBarFont (bar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height - 2, juce::Justification::centred, 1);
}

void makeAccentButton (juce::TextButton& button)
{
    // This colour is what marks the accent button for drawButtonBackground(). Only the caption for
    // the off state is set, so a button that toggles would show its own textColourOnId when on.
    button.setColour (juce::TextButton::buttonColourId, pal().amber);
    button.setColour (juce::TextButton::textColourOffId, pal().panel);
}
} // namespace bv
