#include "end-to-end/harness/Home.h"
#include "end-to-end/harness/Quilo.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

/** While this lives, a program that starts reads the system's own sound settings rather than the test's empty ones. */
class SystemSoundSettings
{
public:
    SystemSoundSettings() { unsetenv ("ALSA_CONFIG_PATH"); }
    ~SystemSoundSettings() { setenv ("ALSA_CONFIG_PATH", testSettings.c_str(), 1); }

private:
    const std::string testSettings = std::getenv ("ALSA_CONFIG_PATH");
};

/** The names of the ALSA plugins that this package installed. */
std::set<juce::String> pluginsOf (const juce::String& package)
{
    std::set<juce::String> plugins;

    for (const auto& file : juce::StringArray::fromLines (run ({ "dpkg-query", "--listfiles", package })))
        if (file.contains ("/libasound_module_"))
            plugins.insert (juce::File (file).getFileName());

    return plugins;
}

// What the program has loaded with the sound settings of a system that scripts/setup has set up: what it links, what
// the framework opens for its window, and the plugins of libasound2-plugins that ALSA loads as the program lists the
// sound devices, with what they link. Plugins that other packages add to a system's settings are that system's choice.
TEST (Licences, NameEveryLibraryThatTheRunningProgramHasLoaded)
{
    emptyHome();
    const Desktop desktop;
    std::optional<Quilo> quilo;
    {
        const SystemSoundSettings settings;
        quilo.emplace (desktop);
    }
    quilo->waitFor ("the main window", [&] { return desktop.focusedTitle() == "Quilo"; });

    const auto named = filesNamedIn (juce::File (QUILO_LICENCES));
    const auto loaded = quilo->process.loadedLibraries();
    const auto setupsPlugins = pluginsOf ("libasound2-plugins");
    EXPECT_TRUE (loaded.joinIntoString (" ").contains ("/libX11.so.")) << "no window was opened";
    EXPECT_TRUE (loaded.joinIntoString (" ").contains ("/libasound_module_pcm_pulse.so")) << "ALSA loaded no plugin";

    juce::StringArray othersPlugins;

    for (const auto& library : loaded)
        if (library.contains ("/libasound_module_") && ! setupsPlugins.contains (juce::File (library).getFileName()))
            othersPlugins.add (library);

    if (! othersPlugins.isEmpty())
        GTEST_SKIP() << "This system's sound settings have ALSA load plugins that LICENSES.txt leaves out: "
                     << othersPlugins.joinIntoString (", ");

    for (const auto& library : loaded)
        EXPECT_TRUE (named.contains (juce::File (library).getFileName())) << library;
}
} // namespace
} // namespace bv::test
