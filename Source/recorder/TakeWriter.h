#pragma once

#include "chapter/Peaks.h"
#include "recorder/PollingThread.h"
#include "recorder/SampleRing.h"
#include "recorder/TakeFile.h"

#include <mutex>
#include <optional>

namespace bv
{
/** One take on its way to the disk. The audio thread queues its blocks, and a thread of the take's own, which nothing
    else can hold up, writes them to the file and to the pyramid.
*/
class TakeWriter
{
public:
    static constexpr int queueSamples = 131072;

    /** The blocks that found the queue full. */
    struct Dropouts
    {
        int64 samples = 0;
        int64 firstAt = -1; ///< Within the take.
        int events = 0;     ///< Blocks lost in a row are one event.
    };

    TakeWriter (const juce::File&, double rate, int channels);

    /** Closes, if that has not been done. */
    ~TakeWriter();

    /** Whether the file was created. If not, there is none. */
    bool openedOk() const noexcept { return opened; }

    /** Queues a block of one or more channels or, when it does not fit, drops it whole. For the audio thread. */
    void push (const float* const* in, int numIn, int n) noexcept;

    /** Writes what is queued now. Any thread but the audio thread. */
    void drain();

    /** Writes what is queued and completes the file. Not while push() can run. */
    void close();

    /** The samples queued so far. Any thread. */
    int64 recorded() const noexcept { return queuedTo; }

    /** Whether the file has refused audio, for whatever reason: all that is queued from then on is lost. Any thread. */
    bool hasFailed() const noexcept { return failed; }

    /** Not while push() can run. */
    const Dropouts& dropouts() const noexcept { return lost; }

    const juce::File file;
    const double rate;

    /** Covers all that the file holds. Once closed, it is there for the taking. */
    std::unique_ptr<Peaks> peaks = std::make_unique<Peaks>();

private:
    void countDropout (int n) noexcept;

    SampleRing queue { queueSamples };
    std::atomic<int64> queuedTo = 0, writtenTo = 0;
    std::atomic<bool> failed = false;
    Dropouts lost;
    bool inDropout = false;

    std::mutex fileLock;
    TakeFile takeFile;
    const bool opened = takeFile.isAccepting();
    std::optional<PollingThread> writerThread;
};
} // namespace bv
