#include "cli/Modes.h"

#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/HeadlessModes.h"
#include "cli/ImageModes.h"
#include "platform/EndingSignals.h"
#include "platform/MadeFiles.h"
#include "selftest/SelfTest.h"

namespace bv::cli
{
namespace
{
struct Mode
{
    const char* flag;
    int (*run) (const Arguments&);
};

int runSelfTest (const Arguments&)
{
    return exitStatusForFailures (SelfTest().run());
}

/** When several flags are given, the first one here wins. */
constexpr Mode modes[] {
    { "--splashshot", splashShot },
    { "--aboutshot", aboutShot },
    { "--stripshot", stripShot },
    { "--editshot", editShot },
    { "--barshot", barShot },
    { "--markshot", markShot },
    { "--exportwav", runExportWav },
    { "--peakbench", runPeakBench },
    { "--spacingbench", runSpacingBench },
    { "--master", runMaster },
    { "--repeatcheck", runRepeatCheck },
    { "--selftest", runSelfTest },
};

const Mode* findMode (const juce::StringArray& commandLine)
{
    const auto text = commandLine.joinIntoString (" ");
    const auto* found = std::ranges::find_if (modes, [&] (const Mode& mode) { return text.contains (mode.flag); });
    return found == std::end (modes) ? nullptr : found;
}
} // namespace

std::optional<int> runMode (const juce::StringArray& commandLine)
{
    const auto* mode = findMode (commandLine);

    if (mode == nullptr)
        return std::nullopt;

    // Ended from outside, a run takes what it had made so far with it. What it leaves once it ends is its result.
    const madeFiles::Recording recording;
    const EndingSignals tidying;
    return mode->run (Arguments (commandLine, mode->flag));
}
} // namespace bv::cli
