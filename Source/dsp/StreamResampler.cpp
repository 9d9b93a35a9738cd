/*
 * Feeds a Resampler from input that arrives in pieces. append() puts new samples behind those held
 * in `history`, and drain() computes the outputs that are ready, then drops input that no later
 * output needs. `appended` and `produced` count from the start of the stream, so appended - held
 * is the stream index of the first held sample. finish() belongs after the last push().
 */
#include "dsp/StreamResampler.h"

#include <algorithm>
#include <cmath>

namespace bv
{
namespace
{
void copyChannels (const juce::AudioBuffer<float>& src, int start, int count, juce::AudioBuffer<float>& dst,
                   int dstStart, int numChannels) noexcept
{
    // Channels that `src` lacks repeat its last one, so mono fills both sides of a stereo stream.
    for (int c = 0; c < numChannels; ++c)
        dst.copyFrom (c, dstStart, src, std::min (c, src.getNumChannels() - 1), start, count);
}
} // namespace

StreamResampler::StreamResampler (double inRate, double outRate, int numChannels, int maxBlock)
    : resampler (inRate, outRate),
      history (std::max (numChannels, 1), 4 * resampler.halfTaps + std::max (maxBlock, 0))
{
    history.clear();
}

int StreamResampler::maxOutputFor (int count) const noexcept
{
    constexpr int roundingRoom = 4;
    return isIdentity() ? count
                        : static_cast<int> (std::ceil (count * resampler.outRate / resampler.inRate)) + roundingRoom;
}

int StreamResampler::push (const juce::AudioBuffer<float>& src, int start, int count, juce::AudioBuffer<float>& dst)
{
    // Copying straight across is right only while nothing is held, or new samples would overtake
    // older ones.
    if (isIdentity() && held == 0 && count <= dst.getNumSamples())
    {
        copyChannels (src, start, count, dst, 0, std::min (history.getNumChannels(), dst.getNumChannels()));
        return count;
    }

    append (src, start, count);
    return drain (dst, false);
}

int StreamResampler::finish (juce::AudioBuffer<float>& dst) noexcept
{
    return drain (dst, true);
}

void StreamResampler::append (const juce::AudioBuffer<float>& src, int start, int count)
{
    // Grows to twice the need, so that repeated pushes seldom allocate. The added space is
    // cleared, as the silence behind the held samples must last.
    if (held + count > history.getNumSamples())
        history.setSize (history.getNumChannels(), 2 * (held + count), true, true);

    copyChannels (src, start, count, history, held, history.getNumChannels());
    held += count;
    appended += count;
}

int StreamResampler::drain (juce::AudioBuffer<float>& dst, bool final) noexcept
{
    const auto count = countReady (dst.getNumSamples(), final);
    resampler.process (history, appended - held, produced, count, dst, 0);
    produced += count;
    dropSpentInput();
    return count;
}

int StreamResampler::countReady (int room, bool final) const noexcept
{
    // At the end an output counts while its kernel touches any input; before that, only once all its input is here.
    const auto lookAhead = isIdentity() ? 0 : resampler.halfTaps + 1;
    // With 100 samples in, 48 half taps and a step of 0.5, the limit is 51 before the end, which
    // makes 102 outputs ready in all.
    const auto inputLimit = final ? appended + resampler.halfTaps : appended - lookAhead;

    // The estimate may be one out either way, by rounding.
    auto end = std::max (produced, static_cast<juce::int64> (static_cast<double> (inputLimit) / resampler.step) - 1);

    while (resampler.inputIndexOf (end) < inputLimit)
        ++end;

    // Outputs beyond `room` are not lost: `produced` stops short of them, and a later call gives
    // them out.
    return static_cast<int> (std::min<juce::int64> (end - produced, room));
}

void StreamResampler::dropSpentInput() noexcept
{
    const auto firstNeeded = resampler.inputIndexOf (produced) - resampler.halfTaps;
    const auto spent = static_cast<int> (std::clamp<juce::int64> (firstNeeded - (appended - held), 0, held));

    // Everything behind the held samples is kept silent, because the last outputs are computed against it.
    for (int c = 0; c < history.getNumChannels(); ++c)
    {
        auto* const samples = history.getArrayOfWritePointers()[c];
        // shift_left() answers where the kept samples now end: with 10 held and 4 spent, 6 move to
        // the front and the 4 places after them are silenced.
        std::fill (std::shift_left (samples, samples + held, spent), samples + held, 0.0f);
    }

    held -= spent;
}
} // namespace bv
