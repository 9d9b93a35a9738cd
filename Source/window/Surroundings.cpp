/*
 * Passes posted functions and file choosers on to JUCE's message loop.
 */
#include "window/Surroundings.h"

#include "ui/controls/KeepInPlace.h"
#include "ui/controls/TypedNames.h"

namespace bv
{
void Surroundings::post (std::function<void()> function)
{
    juce::MessageManager::callAsync (std::move (function));
}

void Surroundings::launch (juce::FileChooser& chooser, int flags, std::function<void (const juce::File&)> onClose)
{
    chooser.launchAsync (flags, [onClose = std::move (onClose)] (const juce::FileChooser& closed)
                         { onClose (closed.getResult()); });

    // This must follow launchAsync, because a chooser that is modal becomes the current modal
    // component only then. With nothing modal there is nothing to adjust.
    if (auto* window = juce::Component::getCurrentlyModalComponent())
    {
        keepInPlace (*window);
        keepTypedNames (*window);
    }
}
} // namespace bv
