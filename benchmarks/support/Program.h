#pragma once

#include <juce_core/juce_core.h>

#include <sstream>

namespace bv::bench
{
struct ProgramRun
{
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    double peakMegabytes = 0.0;
    juce::String output; ///< Standard output and standard error.
};

/** Runs a program to its end, and answers its quickest run of a few. Throws when it fails. */
inline ProgramRun runProgram (const juce::StringArray& command, int tries = 3)
{
    // A child of ours would count our own memory as its peak; a child of time(1) does not.
    const juce::TemporaryFile report;
    juce::StringArray timed { "time", "-f", "%e %U %S %M", "-o", report.getFile().getFullPathName() };
    timed.addArray (command);

    ProgramRun quickest;

    for (int i = 0; i < tries; ++i)
    {
        juce::ChildProcess process;
        process.start (timed);
        ProgramRun run { .output = process.readAllProcessOutput() };
        process.waitForProcessToFinish (-1);

        // After a failure the report begins with words.
        std::istringstream figures (report.getFile().loadFileAsString().toStdString());
        double userSeconds = 0.0, systemSeconds = 0.0, peakKilobytes = 0.0;

        if (! (figures >> run.wallSeconds >> userSeconds >> systemSeconds >> peakKilobytes))
            throw std::runtime_error ((command.joinIntoString (" ") + " failed: " + run.output).toStdString());

        run.cpuSeconds = userSeconds + systemSeconds;
        run.peakMegabytes = peakKilobytes / 1024.0;

        if (i == 0 || run.wallSeconds < quickest.wallSeconds)
            quickest = run;
    }

    return quickest;
}
} // namespace bv::bench
