#include "ui/controls/SideWindow.h"

#include "ui/controls/KeepInPlace.h"
#include "ui/theme/Palette.h"

namespace bv
{
namespace
{
// The framework's dialog launcher would make the window modal.
class SideWindow final : public juce::DialogWindow, private juce::DeletedAtShutdown
{
public:
    SideWindow (const juce::String& title, std::unique_ptr<juce::Component> content, Resizable resizable)
        : juce::DialogWindow (title, pal().panel, true)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (content.release(), true);
        setResizable (resizable == Resizable::yes, false);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
        keepInPlace (*this);
    }

    void closeButtonPressed() override
    {
        setVisible (false);

        // The key press or click that closes the window is still being delivered to it.
        juce::MessageManager::callAsync ([window = SafePointer<Component> (this)]() mutable
                                         { window.deleteAndZero(); });
    }

    bool escapeKeyPressed() override
    {
        closeButtonPressed();
        return true;
    }
};
} // namespace

juce::Component::SafePointer<juce::Component>
openSideWindow (const juce::String& title, std::unique_ptr<juce::Component> content, Resizable resizable)
{
    return new SideWindow (title, std::move (content), resizable);
}
} // namespace bv
