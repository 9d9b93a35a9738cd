#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace bv
{
/** A titled row of options of which one is lit. While disabled it is drawn dimmed, and its lit option flat. */
class Segmented : public juce::Component, public juce::SettableTooltipClient
{
public:
    Segmented (juce::String title, juce::StringArray options, int selected);

    /** Lights an option, held within the list, without calling onChange. */
    void setSelected (int index);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void enablementChanged() override;

    /** Called after the user has picked another option. */
    std::function<void()> onChange;

    const juce::String title;
    const juce::StringArray options;
    int selected;

private:
    int cellWidth() const;
    int heldWithinOptions (int index) const;
    void paintOption (juce::Graphics&, int index, juce::Rectangle<int> cell, bool live) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Segmented)
};
} // namespace bv
