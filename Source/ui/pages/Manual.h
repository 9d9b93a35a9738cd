#pragma once

#include "ui/keys/Keymap.h"
#include "ui/pages/TextPage.h"

namespace bv
{
/** The built-in manual. It names the keys that the user has when it is made, and keeps no hold on the key map. */
class Manual : public TextPage
{
public:
    explicit Manual (const Keymap&);

    /** Opens the manual in a window of its own: see openSideWindow(). */
    static SafePointer<juce::Component> show (const Keymap&);

    /** What the page says. */
    static std::vector<Block> build (const Keymap&);
};
} // namespace bv
