#pragma once

#include <vector>

namespace bv
{
/** Plays speech faster without changing its pitch, for proof listening: it overlaps 40 ms grains of the input, each
    shifted to where it best continues the one before. Up to `passThroughSpeed` the audio is untouched.

    For each block, feed samplesNeeded() to process(), then read(). One thread at a time; only prepare() allocates.
*/
class Stretcher
{
public:
    static constexpr double minSpeed = 1.0;
    static constexpr double maxSpeed = 3.0;
    static constexpr double passThroughSpeed = 1.005;

    /** Sizes everything for one or two channels and output blocks of up to `maxBlock` samples, then resets. */
    void prepare (double sampleRate, int channelCount, int maxBlock);

    /** Forgets all input and output, for a new position. */
    void reset() noexcept;

    bool isPrepared() const noexcept { return grain > 0; }

    /** The most input that one process() call is sure to accept. A call that would overflow is ignored. */
    int maxInput() const noexcept { return inputCapacityPerCall; }

    /** How much to feed so that a block of `blockSize` can be read, and once output has started a full one: at most
        twice what the speed alone would use up.
    */
    int samplesNeeded (int blockSize, double speed) const noexcept;

    /** Takes `count` samples of each prepared channel. A null array or a null channel is silence. */
    void process (const float* const* in, int count, double speed) noexcept;

    /** How many samples wait to be read. */
    int available() const noexcept { return outputFill - outputTaken; }

    /** Takes up to `count` samples into as many channels as both sides have, and answers how many there were. A null
        channel is skipped.
    */
    int read (float* const* out, int numOutChannels, int count) noexcept;

    /** In samples, set by prepare(): a grain, the output that each grain adds, and how far a grain may be shifted. */
    int grain = 0, hop = 0, search = 0;

private:
    struct Channel
    {
        std::vector<float> input, output;
        std::vector<float> tail; ///< The second half of the last grain.
    };

    void discardTakenOutput() noexcept;
    void appendInput (const float* const* in, int count) noexcept;
    void discardUsedInput (int used) noexcept;

    // Each turns waiting input into output, and answers how much of the input it is done with.
    int passThrough() noexcept;
    int stretch (double speed) noexcept;

    /** The input that a grain read from `position` needs, and the least that process() must add for a full block. */
    int inputForGrainAt (double position) const noexcept { return static_cast<int> (position) + search + grain; }
    int inputToFill (int blockSize, double speed) const noexcept;

    int bestOffset (int nominalStart) const noexcept;
    int bestStartAmong (int first, int last, int stride) const noexcept;
    double similarityToTail (int start, int stride) const noexcept;
    void appendGrain (int start) noexcept;

    std::vector<Channel> queues;
    std::vector<float> ramp;
    int channels = 1;
    int inputCapacityPerCall = 0, carryCapacity = 0, outputCapacity = 0;
    int inputFill = 0, outputFill = 0, outputTaken = 0;
    double readPosition = 0.0;
    bool havePreviousGrain = false;
    bool outputStarted = false; ///< A read has had all that it asked for.
};
} // namespace bv
