#pragma once

#include "chapter/Chapter.h"

namespace bv
{
/** Audio that can be read at any position, a chapter or a file, as it was when this was made. It must not outlive
    what it reads. Positions past the end read as silence.
*/
struct SampleReader
{
    static constexpr int defaultBlockSamples = 8192;

    /** Given each block, which it may overwrite, and the fraction of the range that is done with it. Answering false
        ends the reading.
    */
    using BlockHandler = std::function<bool (juce::AudioBuffer<float>& block, double fractionDone)>;

    SampleRange whole() const noexcept { return { 0, length }; }

    /** The part of a range that lies inside the audio; empty when there is none. */
    SampleRange clamp (int64 from, int64 to) const noexcept;

    /** A duration as the nearest number of samples. */
    int64 samplesIn (double seconds) const noexcept { return std::llround (seconds * rate); }

    /** A range that is short enough to hold in memory. */
    juce::AudioBuffer<float> load (SampleRange) const;

    /** Streams a range through one buffer; only the last block may be shorter. False when the handler ended it. */
    bool forEachBlock (SampleRange, const BlockHandler&, int blockSamples = defaultBlockSamples) const;

    double rate = 0.0;
    int channels = 1; ///< 1 or 2.
    int64 length = 0;

    /** Fills all of `dest` from a position. */
    std::function<void (juce::AudioBuffer<float>& dest, int64 position)> read;
};

/** The chapter as it plays. */
SampleReader readerFor (const Chapter&);

/** Another edit list over the chapter's takes, as it would play (see Chapter::read()). */
SampleReader readerFor (const Chapter&, std::vector<Segment> list);
SampleReader readerFor (juce::AudioFormatReader&);
} // namespace bv
