#pragma once

#include "chapter/Chapter.h"
#include "recorder/BlockFence.h"
#include "recorder/SampleRing.h"

namespace bv
{
/** The next second or so of the chapter, in stereo, kept in memory so that the audio thread never reads the disk.
    It never serves what it read before a start, and follows an edit made while it plays.
*/
class ReadAhead
{
public:
    static constexpr int capacity = 65536;

    /** How much of what was read before an edit may still be heard. It keeps the sound going during the new read. */
    static constexpr int samplesKeptOnEdit = 4096;

    explicit ReadAhead (const Chapter& chapterToRead) : chapter (chapterToRead) { }

    /** Starts again from a position, and fills at once. Not while pull() can run. */
    void startAt (int64 position);

    /** Reads from the chapter until full. Any thread but the audio thread. */
    void fill();

    /** Moves up to `count` samples to the start of a stereo buffer, and answers how many. When the disk is late there
        are fewer, and the rest come next time: nothing is skipped. For the audio thread.
    */
    int pull (juce::AudioBuffer<float>& dest, int count) noexcept;

    /** The chapter's length at the last fill. Any thread. */
    int64 playEnd() const noexcept { return chapterLength; }

private:
    bool readChunk();
    void takeBackStaleAudio();

    const Chapter& chapter; ///< Its lock also keeps those who fill apart.
    int versionRead = 0;
    std::atomic<int64> chapterLength = 0;

    SampleRing ring { capacity };
    std::atomic<int64> pulledTo = 0, filledTo = 0;
    BlockFence pulling;
};
} // namespace bv
