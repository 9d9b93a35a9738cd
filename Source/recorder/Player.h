#pragma once

#include "dsp/Stretcher.h"
#include "recorder/PreviewChain.h"
#include "recorder/ReadAhead.h"

namespace bv
{
/** The way from the chapter to the outputs: read-ahead, live chain, speed changer.
    One thread at a time, except for `readAhead` as its own comments say.
*/
class Player
{
public:
    Player (const Chapter&, PreviewChain&);

    /** Readies the chain and the speed changer for a rate and for the chapter's channels. */
    void prepare (double rate);

    /** Makes `position` the next sample to be heard. It reads the disk. */
    void startAt (int64 position);

    /** Settles the live chain, if it is on, on what precedes `position`. It takes a moment. */
    void warmUpBefore (int64 position);

    /** Plays a block of any length through the chain and at a speed, using at most `limit` samples of the chapter, and
        answers how many it used. Output that it has no audio for is left alone. It never allocates or waits.
    */
    int play (float* const* out, int numOut, int n, double speed, int64 limit) noexcept;

    /** The same at normal speed and without the chain. */
    int playDry (float* const* out, int numOut, int n, int64 limit) noexcept;

    ReadAhead readAhead;

private:
    struct Slice
    {
        int used = 0;  ///< Samples of the chapter.
        int heard = 0; ///< Samples now at the start of `scratch`.
    };

    template <typename Render>
    int playInSlices (float* const* out, int numOut, int n, int64 limit, Render&&) noexcept;

    int pull (int count, int64 limit) noexcept;
    int pullThroughChain (int count, int64 limit) noexcept;
    Slice renderAtSpeed (int n, double speed, int64 limit) noexcept;
    int chapterChannels() const;

    const Chapter& chapter;
    PreviewChain& preview;
    double workRate = 0.0;

    Stretcher stretcher;
    bool stretching = false;
    juce::AudioBuffer<float> scratch;
};
} // namespace bv
