#pragma once

#include <juce_graphics/juce_graphics.h>

namespace bv
{
/** The look of one of the edit bar's dials: a sunken cell for one that the wheel turns, a raised one for one that is
    clicked.
*/
struct DialCell
{
    juce::String label, value;
    bool active = true; ///< It can be used.
    bool scrolls = true;
    bool lit = false; ///< A scroll dial is armed, or a click dial has been applied.
    bool hovered = false;

    void paint (juce::Graphics&, juce::Rectangle<int> area) const;
};
} // namespace bv
