/*
 * Pulls chapter samples from the read-ahead into a stereo scratch buffer, optionally sends them
 * through the live chain and the speed changer, and copies the result to the outputs. Normal and
 * dry playback share one slicing loop and differ only in how a slice is rendered. prepare() sizes
 * the buffers and so must come before any playing. Counts of used samples refer to the chapter,
 * not to the output.
 */
#include "recorder/Player.h"

#include <algorithm>
#include <utility>

namespace bv
{
namespace
{
constexpr int stereo = SampleRing::numChannels;

/** A longer block is played in several slices. */
constexpr int longestSlice = 4096;
} // namespace

Player::Player (const Chapter& chapterToPlay, PreviewChain& previewToUse)
    : readAhead (chapterToPlay),
      chapter (chapterToPlay),
      preview (previewToUse)
{
}

void Player::prepare (double rate)
{
    workRate = rate;
    preview.prepare (rate, chapterChannels());
    stretcher.prepare (rate, stereo, longestSlice);
    // Must follow the stretcher's prepare(): a slice at speed pulls as many samples as the
    // stretcher asks for, which can exceed the slice itself.
    scratch.setSize (stereo, stretcher.maxInput());
}

void Player::startAt (int64 position)
{
    // Opening a file can change the chapter's channels without any device restarting.
    if (! preview.isPreparedFor (workRate, chapterChannels()))
        preview.prepare (workRate, chapterChannels());

    readAhead.startAt (position);
    stretcher.reset();
    // Only raises a flag, which the chain acts on later. Called after warmUpBefore(), this would
    // throw the warm-up away.
    preview.requestReset();
}

void Player::warmUpBefore (int64 position)
{
    if (position <= 0 || ! preview.isOn())
        return;

    // Near the start there is less to read. At 44100 Hz, position 2000000 reads 1323000 samples
    // from 677000 on, while position 441000 reads all that precedes it.
    const auto length = std::min (position, static_cast<int64> (workRate * PreviewChain::warmUpSeconds));
    juce::AudioBuffer<float> audio (chapterChannels(), static_cast<int> (length));
    chapter.read (audio, 0, audio.getNumSamples(), position - length);
    preview.warmUp (audio);
}

// A block of 10000 is rendered as 4096, 4096 and 1808. A slice that comes up short leaves a gap in
// the output, and the next one still starts at its own place. Outputs beyond the second repeat the
// second channel.
template <typename Render>
int Player::playInSlices (float* const* out, int numOut, int n, int64 limit, Render&& render) noexcept
{
    auto used = 0;

    for (int start = 0; start < n; start += longestSlice)
    {
        const Slice slice = render (std::min (n - start, longestSlice), limit - used);
        used += slice.used;

        for (int channel = 0; channel < numOut; ++channel)
            std::copy_n (scratch.getReadPointer (std::min (channel, stereo - 1)), slice.heard, out[channel] + start);
    }

    return used;
}

int Player::play (float* const* out, int numOut, int n, double speed, int64 limit) noexcept
{
    // Crossing the pass-through speed either way clears the stretcher, so that it never resumes
    // with audio from before it was bypassed.
    const auto wasStretching = std::exchange (stretching, speed > Stretcher::passThroughSpeed);

    if (stretching != wasStretching)
        stretcher.reset();

    return playInSlices (out, numOut, n, limit,
                         [&] (int count, int64 left) { return renderAtSpeed (count, speed, left); });
}

int Player::playDry (float* const* out, int numOut, int n, int64 limit) noexcept
{
    return playInSlices (out, numOut, n, limit,
                         [&] (int count, int64 left)
                         {
                             const auto pulled = pull (count, left);
                             return Slice { pulled, pulled };
                         });
}

Player::Slice Player::renderAtSpeed (int n, double speed, int64 limit) noexcept
{
    // The chain comes first, so that it hears the voice at the pace that a master would.
    const auto used = pullThroughChain (stretching ? stretcher.samplesNeeded (n, speed) : n, limit);

    if (! stretching)
        return { used, used };

    stretcher.process (scratch.getArrayOfReadPointers(), used, speed);
    return { used, stretcher.read (scratch.getArrayOfWritePointers(), stereo, n) };
}

int Player::pull (int count, int64 limit) noexcept
{
    // The limit can be negative once playback has passed its end, and then nothing is pulled.
    // Clamping before the cast also keeps a huge limit from overflowing int.
    return readAhead.pull (scratch, static_cast<int> (std::clamp<int64> (limit, 0, count)));
}

int Player::pullThroughChain (int count, int64 limit) noexcept
{
    const auto pulled = pull (count, limit);
    preview.process (scratch.getArrayOfWritePointers(), stereo, pulled);
    return pulled;
}

int Player::chapterChannels() const
{
    const std::scoped_lock hold (chapter.lock);
    return std::clamp (chapter.channels, 1, stereo);
}
} // namespace bv
