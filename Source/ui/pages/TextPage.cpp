/*
 * Turns a list of blocks into one tall component and scrolls it inside a viewport. setBlocks()
 * builds a new Page, whose constructor walks down the column, gives each block its place and so
 * finds the total height. Text is kept as finished layouts that paint() draws, while links become
 * child buttons that draw themselves. The width of the column is fixed at construction, so
 * resizing moves only the viewport and does not wrap the text again.
 */
#include "ui/pages/TextPage.h"

#include "ui/theme/Theme.h"

#include <cmath>

namespace bv
{
namespace
{
using Kind = TextPage::Block::Kind;

constexpr auto margin = 30;
constexpr auto scrollBarRoom = 16;
constexpr auto noteIndent = 12;
constexpr auto linkHeight = 20;
constexpr auto lockupNameHeight = 27.0f;
constexpr auto lockupGap = 46.0f;

struct Style
{
    juce::Font font;
    juce::Colour colour;
    int spaceAfter;
    int spaceAbove = 0;
};

// A paragraph leaves the switch and takes the style at the end. There is no default label, so a
// compiler can warn when a new kind has no case.
Style styleOf (Kind kind)
{
    switch (kind)
    {
        case Kind::lockup: return { uiFont (lockupNameHeight, true), {}, 26 };
        case Kind::title: return { uiFont (20.0f, true), pal().text, 2 };
        case Kind::brand: return { uiFont (11.5f), pal().mint, 4 };
        case Kind::heading: return { uiFont (15.0f, true), pal().amber, 12, 22 };
        case Kind::meta: return { monoFont (11.5f), pal().dim, 12 };
        case Kind::note: return { uiFont (12.0f), pal().dim, 24 };
        case Kind::link: return { uiFont (12.0f), pal().blue.brighter (0.4f), 2 };
        case Kind::fine: return { uiFont (11.0f), pal().faint, 12 };
        case Kind::paragraph: break;
    }

    return { uiFont (12.5f), pal().text, 12 };
}

// Layout heights are fractions but places are whole pixels. Rounding 17.2 up to 18 keeps the next
// block from starting inside the last line of this one.
int roundedUp (float height)
{
    return static_cast<int> (std::ceil (height));
}
} // namespace

/** The whole column, as tall as its blocks need. */
class TextPage::Page final : public juce::Component
{
public:
    Page (const std::vector<Block>& blocks, int width)
    {
        auto y = margin;

        for (const auto& block : blocks)
        {
            const auto style = styleOf (block.kind);
            // The space above is added to the slot, the space after to its bottom. A heading that
            // comes when y is 100 starts at 122, and if it is 20 high the next block counts from
            // 154.
            y = place (block, style, { margin, y + style.spaceAbove, width, 0 }).getBottom() + style.spaceAfter;
        }

        // An opaque component must cover all of its bounds, which the fillAll() in paint() does.
        setOpaque (true);
        setSize (width + 2 * margin, y + margin);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (pal().panel);

        for (const auto& block : placed)
        {
            const auto area = block.area.toFloat();

            // The test uses a wider area because the box of a note reaches 24 to the sides and 10
            // up and down beyond its text. Without the extra 30, a box whose edge alone is in view
            // would be skipped.
            if (! g.clipRegionIntersects (block.area.expanded (margin)))
                continue;

            if (block.kind == Kind::note)
                drawOutlinedBox (g, area.expanded (24.0f, 10.0f), 8.0f, pal().raised, pal().amberDeep);

            if (block.kind == Kind::lockup)
                drawLockup (g, area, lockupNameHeight, 1.0f, 1.0f, lockupGap);
            else
                block.text.draw (g, area);
        }
    }

private:
    struct PlacedBlock
    {
        Kind kind;
        juce::Rectangle<int> area;
        juce::TextLayout text;
    };

    /** Adds a block at the top of `slot`, and returns the area that it takes. */
    juce::Rectangle<int> place (const Block& block, const Style& style, juce::Rectangle<int> slot)
    {
        if (block.kind == Kind::link)
            return addLink (block, style, slot.withHeight (linkHeight));

        // The text of a note is 12 narrower on each side and its box 24 wider, so in a column of
        // 500 the box runs from 18 to 542 on a page of 560.
        if (block.kind == Kind::note)
            slot.reduce (noteIndent, 0);

        auto text = layOutText (block.text, style.font, style.colour, slot.getWidth());
        // The lockup is drawn rather than set as text, so its height cannot come from the layout.
        // The height has to be read before `text` is moved away below.
        slot.setHeight (roundedUp (block.kind == Kind::lockup ? lockupHeight (lockupNameHeight) : text.getHeight()));
        placed.push_back ({ block.kind, slot, std::move (text) });
        return slot;
    }

    juce::Rectangle<int> addLink (const Block& block, const Style& style, juce::Rectangle<int> area)
    {
        // The vector holds pointers, so a button stays where it is when the vector grows, and both
        // this reference and the parent's child list remain valid.
        auto& link = *links.emplace_back (std::make_unique<juce::HyperlinkButton> (block.text, juce::URL (block.url)));
        link.setFont (style.font, false, juce::Justification::centredLeft);
        link.setColour (juce::HyperlinkButton::textColourId, style.colour);
        link.setBounds (area);
        addAndMakeVisible (link);
        return area;
    }

    std::vector<PlacedBlock> placed;
    std::vector<std::unique_ptr<juce::HyperlinkButton>> links;
};

// Until setBlocks() is called the viewport is empty. The viewport is added before setSize(), whose
// call to resized() then gives it its bounds.
TextPage::TextPage (int width, int height) : columnWidth (width)
{
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
    setSize (columnWidth + 2 * margin + scrollBarRoom, height);
}

// Defined here because the unique_ptr needs the complete Page to delete it. The viewport is
// declared after the page and so is destroyed first, while the page that it shows still exists.
TextPage::~TextPage() = default;

void TextPage::setBlocks (const std::vector<Block>& blocks)
{
    // The old page is taken out of the viewport before the assignment below deletes it.
    viewport.setViewedComponent (nullptr);
    page = std::make_unique<Page> (blocks, columnWidth);
    // With false the viewport does not delete the page, which belongs to the unique_ptr. Otherwise
    // it would be deleted twice.
    viewport.setViewedComponent (page.get(), false);
}

void TextPage::paint (juce::Graphics& g)
{
    // Colours what the page leaves bare, such as the strip beside it or the space below a short
    // text.
    g.fillAll (pal().panel);
}

void TextPage::resized()
{
    viewport.setBounds (getLocalBounds());
}
} // namespace bv
