#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace bv
{
/** A column of text blocks that scrolls. The text is laid out once, and painting draws only the blocks in view. */
class TextPage : public juce::Component
{
public:
    struct Block
    {
        /** A block's kind fixes its font, its colour and the space around it. */
        enum class Kind
        {
            lockup,
            title,
            brand,
            heading,
            paragraph,
            meta,
            note,
            link,
            fine
        };

        Kind kind;
        juce::String text {};
        juce::String url {}; ///< Where a link leads.
    };

    /** Sizes itself to fit the column, its margins and the scroll bar. */
    TextPage (int columnWidth, int height);
    ~TextPage() override;

    void setBlocks (const std::vector<Block>&);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class Page;

    const int columnWidth;
    std::unique_ptr<Page> page;
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextPage)
};
} // namespace bv
