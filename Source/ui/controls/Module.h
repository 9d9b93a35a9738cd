#pragma once

#include "ui/controls/Knob.h"

#include <functional>
#include <vector>

namespace bv
{
/** A titled box of knobs with a lamp. A click on its header switches it; switched off, its knobs dim but still turn. */
class Module : public juce::Component
{
public:
    Module (juce::String title, bool on);

    /** Shows a knob to the right of those before it. The caller keeps it alive. */
    void add (Knob&);

    /** Switches the module without calling onToggle. */
    void setOn (bool shouldBeOn);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Called after the user has switched it. */
    std::function<void()> onToggle;

    const juce::String title;
    bool on; ///< Change it through setOn().

private:
    std::vector<Knob*> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Module)
};
} // namespace bv
