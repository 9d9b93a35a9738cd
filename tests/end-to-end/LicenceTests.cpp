#include "end-to-end/harness/Home.h"
#include "end-to-end/harness/Quilo.h"

#include <gtest/gtest.h>

#include <set>

namespace bv::test
{
namespace
{
/** The files that LICENSES.txt names in its titles, each of which reads "package: file, file". */
std::set<juce::String> filesNamedIn (const juce::File& licences)
{
    const auto lines = juce::StringArray::fromLines (licences.loadFileAsString());
    const auto rule = juce::String::repeatedString ("=", 80);
    std::set<juce::String> named;

    for (int line = 1; line + 1 < lines.size(); ++line)
        if (lines[line - 1] == rule && lines[line + 1] == rule)
            for (const auto& file :
                 juce::StringArray::fromTokens (lines[line].fromFirstOccurrenceOf (": ", false, false), ",", {}))
                named.insert (file.trim());

    return named;
}

// The test's own sound settings are empty, so ALSA loads none of the plugins that a system's settings may name, and
// all that the program has loaded is its own doing: what it links, and what the framework opens for its window.
TEST (Licences, NameEveryLibraryThatTheRunningProgramHasLoaded)
{
    emptyHome();
    const Desktop desktop;
    Quilo quilo (desktop);
    quilo.waitFor ("the main window", [&] { return desktop.focusedTitle() == "Quilo"; });

    const auto named = filesNamedIn (juce::File (QUILO_LICENCES));
    const auto loaded = quilo.process.loadedLibraries();
    EXPECT_TRUE (loaded.joinIntoString (" ").contains ("/libX11.so.")) << "no window was opened";

    for (const auto& library : loaded)
        EXPECT_TRUE (named.contains (juce::File (library).getFileName())) << library;
}
} // namespace
} // namespace bv::test
