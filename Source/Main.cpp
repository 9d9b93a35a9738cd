#include "cli/Modes.h"
#include "platform/Process.h"
#include "platform/SoundServer.h"
#include "platform/Version.h"
#include "ui/controls/FrameTimer.h"
#include "ui/controls/KeepInPlace.h"
#include "ui/pages/Splash.h"
#include "ui/theme/LookAndFeel.h"
#include "ui/theme/Palette.h"
#include "window/InstanceLock.h"
#include "window/MainComponent.h"
#include "window/Menus.h"
#include "window/StrandedEvents.h"
#include "window/rules/WindowSize.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace bv
{
/** Runs the mode that the command line names, or else opens the main window. */
class RecorderApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return productName; }
    const juce::String getApplicationVersion() override { return productVersion(); }

    /** A mode may run beside the open application. A second window is refused by `instanceLock`. */
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        raiseOpenFileLimit();
        refuseAGuessedDisplay();
        askTheSoundServerForASafeLatency();

        // Left to the framework, Ctrl-C would not stop a mode, and would close a session that should be offered back.
        endProcessOnInterrupt();

        // The string that the framework passes in has gained quotes and lost empty arguments. The array is exact.
        if (const auto exitStatus = cli::runMode (getCommandLineParameterArray()))
            endWith (*exitStatus);
        else if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(); ! display)
            endWith (EXIT_FAILURE, "Quilo needs a display to open its window on, and there is none.\n");
        else if (! instanceLock.tryToTake())
            endWith (EXIT_SUCCESS, "Quilo is already running.\n");
        else
            startGui (display->userArea);
    }

    void shutdown() override
    {
        // Clearing the look-and-feel connects to the desktop, which a mode has no reason to wait for.
        if (mainWindow == nullptr)
            return;

        mainWindow = nullptr;
        tooltipWindow = nullptr;
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            if (auto* main = dynamic_cast<MainComponent*> (mainWindow->getContentComponent()))
                if (main->askBeforeQuitting ([] { juce::JUCEApplication::quit(); }))
                    return;

        quit();
    }

private:
    class Window final : public juce::DocumentWindow
    {
    public:
        explicit Window (juce::Rectangle<int> workArea)
            : juce::DocumentWindow (productName, pal().window, allButtons, false)
        {
            setUsingNativeTitleBar (true);
            setResizable (true, false);

            // The window then hands the focus on to its content, so that keys work before the first click.
            setWantsKeyboardFocus (false);

            content.setMenus (&menus);
            showMenus (&menus);
            setContentNonOwned (&content, true);

            const auto menuBarHeight = getHeight() - content.getHeight();
            const auto size = openingSize (content.getLocalBounds(), workArea);
            setResizeLimits (minWindowWidth, minWindowHeight + menuBarHeight, maxWindowWidth, maxWindowHeight);
            setBounds (workArea.withSizeKeepingCentre (size.getWidth(), size.getHeight() + menuBarHeight));
            addToDesktop();
            setVisible (true);
            keepInPlace (*this);
        }

        ~Window() override
        {
            showMenus (nullptr);
            content.setMenus (nullptr);
            clearContentComponent();
        }

        void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

    private:
        void showMenus (juce::MenuBarModel* model)
        {
#if JUCE_MAC
            juce::MenuBarModel::setMacMainMenu (model);
#else
            setMenuBar (model);
#endif
        }

        StrandedEventRescue strandedEvents { *this };
        Surroundings desktop;
        MainComponent content { desktop };
        Menus menus { content };
    };

    void endWith (int exitStatus, const char* reason = "")
    {
        std::cerr << reason;
        setApplicationReturnValue (exitStatus);
        quit();
    }

    void startGui (juce::Rectangle<int> workArea)
    {
        constexpr int tooltipDelayMs = 550;
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        limitFrameRates();

        auto* splash = new Splash(); // It deletes itself.
        splash->setCentrePosition (workArea.getCentre());
        splash->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
        splash->setVisible (true);
        splash->toFront (false);

        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
        mainWindow = std::make_unique<Window> (workArea);
        splash->held = false;
    }

    LookAndFeel lookAndFeel;
    InstanceLock instanceLock;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<Window> mainWindow;
};
} // namespace bv

START_JUCE_APPLICATION (bv::RecorderApplication)
