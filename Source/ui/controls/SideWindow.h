#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace bv
{
enum class Resizable
{
    no,
    yes
};

/** Opens a window around `content`, in the middle of the screen. It is not modal, and Escape closes it.

    The window deletes itself and its content when it is closed, or else at shutdown. An owner of something that the
    content refers to must delete the window first, through the pointer returned.
*/
juce::Component::SafePointer<juce::Component> openSideWindow (const juce::String& title,
                                                              std::unique_ptr<juce::Component> content, Resizable);
} // namespace bv
