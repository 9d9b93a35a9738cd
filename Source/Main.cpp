#include "cli/Modes.h"
#include "platform/Process.h"
#include "platform/Version.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** Runs the mode that the command line names, or else opens the main window. */
class RecorderApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return productName; }
    const juce::String getApplicationVersion() override { return productVersion(); }

    /** A mode may run beside the open application; a second window may not. */
    bool moreThanOneInstanceAllowed() override { return cli::namesAMode (getCommandLineParameterArray()); }

    void initialise (const juce::String&) override
    {
        raiseOpenFileLimit();

        // The string that the framework passes in has gained quotes and lost empty arguments. The array is exact.
        if (const auto exitStatus = cli::runMode (getCommandLineParameterArray()))
            setApplicationReturnValue (*exitStatus);

        quit();
    }

    void shutdown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
};
} // namespace bv

START_JUCE_APPLICATION (bv::RecorderApplication)
