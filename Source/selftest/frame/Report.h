#pragma once

#include "selftest/frame/Message.h"

namespace bv::selftest
{
/** Prints the self-check's lines on standard output and counts the failures. Every line is flushed, so that a run
    which dies shows how far it came. Nothing here ever ends the run.
*/
class Report
{
public:
    /** Prints "ok" or "FAIL" and the message. Answers `passed`, for the checks that mean nothing without this one. */
    bool check (bool passed, const juce::String& message);

    /** The same, with measured values in the message as fillIn() writes them. Arguments are evaluated in no fixed
        order, so run an operation first and report on it afterwards.
    */
    template <typename... More>
    bool check (bool passed, const char* pattern, const Value& first, const More&... more)
    {
        return check (passed, fillIn (pattern, { first, more... }));
    }

    /** For what checks depend on, such as a fixture: silent when it holds and a failed check when it does not, so that
        no check is ever skipped in a run that passes. Answers `holds`.
    */
    bool require (bool holds, const juce::String& messageIfNot);

    /** Prints a line that is not a check. */
    void print (const juce::String& line);

    int failures() const noexcept { return numFailed; }

private:
    int numFailed = 0;
};
} // namespace bv::selftest
