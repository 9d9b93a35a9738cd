/*
 * Turns the words after a mode's flag into paths and numbers. The constructor drops all up to and
 * including the flag, and the accessors index what is left.
 */
#include "cli/Arguments.h"

#include "platform/Paths.h"

#include <cstdlib>

namespace bv::cli
{
Arguments::Arguments (const juce::StringArray& commandLine, juce::StringRef flag) : values (commandLine)
{
    // A missing flag gives -1, so removeRange() below takes away 0 arguments.
    const auto position = commandLine.indexOf (flag);
    flagStandsAlone = position >= 0;
    values.removeRange (0, position + 1);
}

juce::File Arguments::file (int index, const juce::String& defaultName) const
{
    const auto& path = values[index].isEmpty() ? defaultName : values[index];

    if (path.isEmpty() || path.startsWith ("/") || path.startsWith ("~/"))
        return { path };

    return childNamed (juce::File::getCurrentWorkingDirectory(), path);
}

int Arguments::integer (int index, int defaultValue) const noexcept
{
    if (index >= size())
        return defaultValue;

    // String::getIntValue() wraps round, which would turn an absurd number into a plausible one.
    using Limits = std::numeric_limits<int>;
    // strtoll() stops at its own limits instead of wrapping, and the clamp then brings 3000000000
    // down to 2147483647.
    const auto value = std::strtoll (values[index].toRawUTF8(), nullptr, 10);
    return static_cast<int> (std::clamp<long long> (value, Limits::min(), Limits::max()));
}
} // namespace bv::cli
