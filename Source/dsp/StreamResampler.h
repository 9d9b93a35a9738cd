#pragma once

#include "dsp/Resampler.h"

namespace bv
{
/** Converts a stream block by block, giving exactly the samples that Resampler gives for the whole of it.

    One thread at a time. It allocates only when it is given a block longer than `maxBlock`, or when output is left
    waiting for want of room.
*/
class StreamResampler
{
public:
    StreamResampler (double inRate, double outRate, int numChannels, int maxBlock = 4096);

    bool isIdentity() const noexcept { return resampler.isIdentity(); }

    /** The room that `dst` needs to take all that one push() of `count` samples can give. */
    int maxOutputFor (int count) const noexcept;

    /** Takes `count` samples from `start` and writes the output that they complete to the start of `dst`. Answers how
        many samples that is. A source with too few channels feeds the rest from its last.
    */
    int push (const juce::AudioBuffer<float>& src, int start, int count, juce::AudioBuffer<float>& dst);

    /** Ends the stream: writes the output that the end of the input still reaches, computed against silence, and
        answers its length. That runs a little past Resampler::outputLength(). What does not fit waits for another call.
    */
    int finish (juce::AudioBuffer<float>& dst) noexcept;

    /** The first half of push(). */
    void append (const juce::AudioBuffer<float>& src, int start, int count);

    /** The second half of push() or, when `final`, of finish(). Never writes more than `dst` holds. */
    int drain (juce::AudioBuffer<float>& dst, bool final) noexcept;

    const Resampler resampler;

private:
    int countReady (int room, bool final) const noexcept;
    void dropSpentInput() noexcept;

    juce::AudioBuffer<float> history;
    int held = 0;
    juce::int64 appended = 0, produced = 0;
};
} // namespace bv
