#pragma once

#include <juce_core/juce_core.h>

namespace bv
{
/** Reads a file that does not change, in pieces too small to be worth a system call each.

    What is read ahead lies in one buffer for each thread, not for each file: a chapter keeps thousands of takes open,
    and reads one at a time. One thread at a time may use it.
*/
class ReadAheadFile
{
public:
    explicit ReadAheadFile (std::unique_ptr<juce::InputStream> source);

    /** Answers how many bytes it read, which is fewer than asked only at the end of the file or after an error. */
    int read (char* dest, int numBytes, juce::int64 position);

private:
    const std::unique_ptr<juce::InputStream> file;
    const juce::uint64 identity; ///< Unlike an address, never that of a file that has been closed.
};
} // namespace bv
