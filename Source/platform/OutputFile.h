#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace bv
{
/** A file being written, which remembers every failure: once a write, a sync or the closing has failed, failed()
    stays true and nothing more is appended. Everything Quilo writes goes through one of these, because
    juce::FileOutputStream loses a failure in its last buffer.

    Buffered; for one thread at a time.
*/
class OutputFile
{
public:
    /** Creates the file, in place of any file or link of that name. A folder of that name stays, and fails it. A
        run without a window notes the file it made (madeFiles).
    */
    explicit OutputFile (const juce::File&);

    /** Closes the file without syncing it. */
    ~OutputFile();

    bool openedOk() const noexcept { return opened; }
    bool failed() const noexcept { return hasFailed; }

    bool write (const void* data, std::size_t numBytes);

    /** Moves the write position. After a failure it is still possible to rewrite what the file already holds, so
        that an audio writer can complete its header.
    */
    bool seek (juce::int64 newPosition);
    juce::int64 position() const noexcept;

    /** Hands what is buffered to the system, where it survives a crash of the program. */
    bool flush();

    /** Flushes, then waits until the disk has it, where it survives a loss of power. */
    bool sync();

    /** Syncs and closes. True only when every byte ever written is on the disk. */
    [[nodiscard]] bool close();

    /** A view of this file for the framework's writers to own. It must go before the OutputFile does, and its
        flush() is this flush().
    */
    std::unique_ptr<juce::OutputStream> createStream();

private:
    void writeThrough (const char* data, std::size_t numBytes);

    int descriptor = -1;
    bool opened = false;
    bool hasFailed = false;
    juce::int64 bufferStart = 0;
    juce::int64 bytesInFile = 0;
    std::vector<char> buffer;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
} // namespace bv
