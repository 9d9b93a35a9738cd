/*
 * Prints a line for each check and counts the failures; require() goes through check() only when
 * its condition does not hold.
 */
#include "selftest/frame/Report.h"

#include <cstdio>

namespace bv::selftest
{
bool Report::check (bool passed, const juce::String& message)
{
    if (! passed)
        ++numFailed;

    print ((passed ? "ok    " : "FAIL  ") + message);
    return passed;
}

bool Report::require (bool holds, const juce::String& messageIfNot)
{
    return holds || check (false, messageIfNot);
}

void Report::print (const juce::String& line)
{
    std::puts (line.toRawUTF8());
    std::fflush (stdout);
}
} // namespace bv::selftest
