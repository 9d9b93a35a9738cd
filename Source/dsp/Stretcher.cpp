/*
 * Each process() call first drops the output that read() has taken, then appends the input, turns
 * what it can into output and shifts the spent input out. The queues are filled from index 0 up to
 * a count, and readPosition is an index into the input queue, so it moves back whenever the front
 * is dropped. Speed comes from reading grains hop * speed apart while writing them hop apart.
 * Until prepare() has run, process() does nothing.
 */
#include "dsp/Stretcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace bv
{
namespace
{
constexpr double lowestRate = 8000.0;
constexpr double grainSeconds = 0.04, searchSeconds = 0.013;
constexpr int carrySlack = 64;

/** The search first tries every few starts on every few samples, and then looks closely around the best. */
constexpr int coarseStride = 4;

// Zero, or the whole fill, moves nothing, so the caller has to lower its own fill count.
void dropFront (std::vector<float>& queue, int fill, int count) noexcept
{
    std::shift_left (queue.begin(), queue.begin() + fill, count);
}
} // namespace

void Stretcher::prepare (double sampleRate, int channelCount, int maxBlock)
{
    const auto rate = std::max (sampleRate, lowestRate);
    maxBlock = std::max (maxBlock, 1);
    channels = std::clamp (channelCount, 1, 2);
    grain = static_cast<int> (std::lround (grainSeconds * rate));
    hop = grain / 2;
    search = static_cast<int> (std::lround (searchSeconds * rate));

    // Twice a block at top speed is also the bound of samplesNeeded(): a block of 512 gives 2 *
    // 1536 + 2 = 3074.
    inputCapacityPerCall = 2 * static_cast<int> (std::ceil (maxSpeed * maxBlock)) + 2;
    // When stretch() stops for want of input, it leaves at most `search` samples before the read
    // position and less than search + grain after it, which fits here.
    carryCapacity = 2 * search + grain + carrySlack;
    outputCapacity = maxBlock + 2 * inputCapacityPerCall + 4 * grain;

    queues.resize (static_cast<std::size_t> (channels));

    for (auto& queue : queues)
    {
        queue.input.resize (static_cast<std::size_t> (inputCapacityPerCall + carryCapacity));
        queue.output.resize (static_cast<std::size_t> (outputCapacity));
        queue.tail.resize (static_cast<std::size_t> (hop));
    }

    ramp.resize (static_cast<std::size_t> (hop));

    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float> (0.5 - 0.5 * std::cos (std::numbers::pi * static_cast<double> (i) / hop));

    reset();
}

// Old samples may stay in the vectors. With the fills at zero and no previous grain, they are
// overwritten before anything reads them.
void Stretcher::reset() noexcept
{
    inputFill = outputFill = outputTaken = 0;
    readPosition = 0.0;
    havePreviousGrain = outputStarted = false;
}

int Stretcher::samplesNeeded (int blockSize, double speed) const noexcept
{
    if (speed <= passThroughSpeed || ! isPrepared())
        return blockSize;

    // Output comes a hop at a time, so a hop is kept in hand. A shortfall is made up at twice the usual pace.
    speed = std::min (speed, maxSpeed);
    const auto usual = static_cast<int> (std::ceil (blockSize * speed));
    const auto shortfall = blockSize + hop - available();
    // With blocks of 512 at double speed and a hop of 960, `usual` is 1024. Nothing available
    // makes the shortfall 1472, clamped to 1024, so 2048 is asked for. With 1472 available it is
    // 1024, and from 2496 on nothing.
    const auto paced = shortfall <= -usual ? 0 : usual + std::clamp (shortfall, 0, usual);

    // The pace counts only finished output, not the input that waits for its grain, and at some sizes that leaves a
    // block short. Once output has started, the input that a full block takes is asked for too, within the same bound.
    return outputStarted ? std::max (paced, std::min (2 * usual, inputToFill (blockSize, speed))) : paced;
}

int Stretcher::inputToFill (int blockSize, double speed) const noexcept
{
    const auto missing = blockSize - available();

    if (missing <= 0)
        return 0;

    // As stretch() will move the read position, grain by grain, up to the last grain that the block needs.
    auto position = readPosition;

    // Only the start of the last grain matters: 1000 missing samples at a hop of 960 take two
    // grains but one move.
    for (auto grains = (missing + hop - 1) / hop; grains > 1; --grains)
        position += hop * speed;

    return std::max (0, inputForGrainAt (position) - inputFill);
}

void Stretcher::process (const float* const* in, int count, double speed) noexcept
{
    if (! isPrepared())
        return;

    discardTakenOutput();

    if (count < 0 || inputFill + count > inputCapacityPerCall + carryCapacity)
        return;

    appendInput (in, count);
    discardUsedInput (speed > passThroughSpeed ? stretch (std::min (speed, maxSpeed)) : passThrough());
}

int Stretcher::read (float* const* out, int numOutChannels, int count) noexcept
{
    // Tested before the clamp, after which a partial read would look like a full one.
    outputStarted = outputStarted || (count > 0 && count <= available());
    count = std::clamp (count, 0, available());

    for (std::size_t c = 0; c < queues.size() && static_cast<int> (c) < numOutChannels; ++c)
        if (out[c] != nullptr)
            std::copy_n (queues[c].output.begin() + outputTaken, count, out[c]);

    outputTaken += count;
    return count;
}

void Stretcher::discardTakenOutput() noexcept
{
    for (auto& queue : queues)
        dropFront (queue.output, outputFill, outputTaken);

    outputFill -= outputTaken;
    outputTaken = 0;
}

void Stretcher::appendInput (const float* const* in, int count) noexcept
{
    for (std::size_t c = 0; c < queues.size(); ++c)
    {
        const auto end = queues[c].input.begin() + inputFill;

        if (in != nullptr && in[c] != nullptr)
            std::copy_n (in[c], count, end);
        else
            std::fill_n (end, count, 0.0f);
    }

    inputFill += count;
}

void Stretcher::discardUsedInput (int used) noexcept
{
    for (auto& queue : queues)
        dropFront (queue.input, inputFill, used);

    // The cap leaves room for a further inputCapacityPerCall samples in the next call.
    inputFill = std::min (inputFill - used, carryCapacity);
}

int Stretcher::passThrough() noexcept
{
    const auto count = std::min (inputFill, outputCapacity - outputFill);

    for (auto& queue : queues)
        std::copy_n (queue.input.begin(), count, queue.output.begin() + outputFill);

    outputFill += count;
    // The whole input counts as used, so a later stretch begins at index 0 with no tail to blend.
    readPosition = 0.0;
    havePreviousGrain = false;
    return inputFill;
}

int Stretcher::stretch (double speed) noexcept
{
    // The input test covers the furthest start that the search may choose plus a whole grain, so
    // neither the comparison nor the copying reads past the fill.
    while (inputForGrainAt (readPosition) <= inputFill && outputFill + hop <= outputCapacity)
    {
        const auto nominalStart = static_cast<int> (readPosition);
        appendGrain (havePreviousGrain ? bestOffset (nominalStart) : nominalStart);
        readPosition += hop * speed;
    }

    // The last `search` samples before the read position stay, because the next search may reach
    // back that far. A position of 2880.5 with a search of 624 drops 2256 and becomes 624.5,
    // keeping its fraction so that the speed does not drift.
    const auto used = std::clamp (static_cast<int> (readPosition) - search, 0, inputFill);
    readPosition -= used;
    return used;
}

// Answers an index into the input queue, not a distance from `nominalStart`. With a search of 624,
// the coarse pass tries up to 313 starts and the fine one at most nine.
int Stretcher::bestOffset (int nominalStart) const noexcept
{
    const auto first = std::max (0, nominalStart - search), last = nominalStart + search;
    const auto coarse = bestStartAmong (first, last, coarseStride);
    return bestStartAmong (std::max (first, coarse - coarseStride), std::min (last, coarse + coarseStride), 1);
}

int Stretcher::bestStartAmong (int first, int last, int stride) const noexcept
{
    auto best = first;
    auto bestScore = std::numeric_limits<double>::lowest();

    for (auto start = first; start <= last; start += stride)
    {
        // A tie keeps the earlier start, so in silence, where each score is 0, `first` wins.
        if (const auto score = similarityToTail (start, stride); score > bestScore)
        {
            best = start;
            bestScore = score;
        }
    }

    return best;
}

double Stretcher::similarityToTail (int start, int stride) const noexcept
{
    double correlation = 0.0, energy = 0.0;

    // The channels are scored together and share one start, which keeps their timing relative to
    // each other.
    for (const auto& queue : queues)
    {
        const auto* const candidate = queue.input.data() + start;
        const auto* const tail = queue.tail.data();

        for (int i = 0; i < hop / 2; i += stride)
        {
            const double sample = candidate[i];
            correlation += sample * tail[i];
            energy += sample * sample;
        }
    }

    // Dividing by the candidate's own level keeps a loud passage from winning by loudness alone.
    // The tail's level is the same for each candidate and can be left out. The small term avoids 0
    // / 0 in silence.
    return correlation / std::sqrt (energy + 1.0e-9);
}

void Stretcher::appendGrain (int start) noexcept
{
    for (auto& [input, output, tail] : queues)
    {
        const auto* const head = input.data() + start;
        auto* const out = output.data() + outputFill;

        // The ramp starts at 0, so the first sample is tail[0], which directly follows the last
        // one written. The two weights add up to 1.
        for (std::size_t i = 0; i < ramp.size(); ++i)
            out[i] = havePreviousGrain ? ramp[i] * head[i] + (1.0f - ramp[i]) * tail[i] : head[i];

        // Saved only after the mix has used the old tail, and before process() shifts the input.
        std::copy_n (head + hop, hop, tail.begin());
    }

    outputFill += hop;
    havePreviousGrain = true;
}
} // namespace bv
