#pragma once

#include <juce_core/juce_core.h>

namespace bv::test
{
/** Notices at once each step that another program takes in writing the files of some folders: a file is created,
    closed after writing, renamed or deleted.
*/
class FileSteps
{
public:
    explicit FileSteps (const juce::Array<juce::File>& folders);
    ~FileSteps();

    /** Waits for the next step, and answers the name that it renamed a file to, if it did. Throws when none comes. */
    juce::String next();

private:
    const int descriptor;
    juce::StringArray waiting;

    JUCE_DECLARE_NON_COPYABLE (FileSteps)
};
} // namespace bv::test
