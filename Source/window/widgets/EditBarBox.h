#pragma once

#include "ui/panels/EditBar.h"

namespace bv
{
/** The call-out that shows the edit bar. It lies inside its parent rather than in a window of its own, which without a
    compositor would have a black surround.
*/
class EditBarBox : public juce::CallOutBox
{
public:
    /** Opens at once, modal and with the keys going to the bar. A click outside closes it, and still does its work. */
    EditBarBox (std::unique_ptr<EditBar> content, juce::Point<int> screenPoint, juce::Component& parent)
        : juce::CallOutBox (*content, parent.getLocalArea (nullptr, juce::Rectangle<int> (1, 1) + screenPoint),
                            &parent),
          bar (std::move (content))
    {
        setDismissalMouseClicksAreAlwaysConsumed (false);
        enterModalState (false);

        if (isShowing())
            bar->grabKeyboardFocus();
    }

    void close()
    {
        exitModalState (0);
        setVisible (false);
    }

    void visibilityChanged() override
    {
        if (! isVisible())
            juce::NullCheckedInvocation::invoke (onClosed);
    }

    /** The box has closed, for whatever reason. It may not be deleted from here. */
    std::function<void()> onClosed;

    const std::unique_ptr<EditBar> bar;
};
} // namespace bv
