#pragma once

#include <juce_core/juce_core.h>

namespace bv::cli
{
/** The arguments that follow a mode's flag, counted from 0, exactly as the shell passed them. When the flag is only
    part of a longer argument, they are the whole command line.
*/
class Arguments
{
public:
    Arguments (const juce::StringArray& commandLine, juce::StringRef flag);

    /** Whether the flag is an argument of its own, with at least this many after it. */
    bool hasAtLeast (int count) const noexcept { return flagStandsAlone && size() >= count; }

    int size() const noexcept { return values.size(); }

    /** Empty when there is no such argument. */
    const juce::String& operator[] (int index) const noexcept { return values[index]; }

    /** An argument as a path, from the working folder unless it begins with "/" or "~/". When it is missing or
        empty, `defaultName` stands in; without one the answer is no file.
    */
    juce::File file (int index, const juce::String& defaultName = {}) const;

    /** An argument's sign and leading digits, 0 when it has none; `defaultValue` when it is missing. */
    int integer (int index, int defaultValue) const noexcept;

private:
    juce::StringArray values;
    bool flagStandsAlone = false;
};
} // namespace bv::cli
