/*
 * Turns a stream of mean squares into gains in place, one per frame. Both process() overloads lead
 * to turnIntoGains(), which cuts the stream where a measuring block ends, however the caller's
 * blocks fall. Frames before a block's last one add to blockSum while the gain moves towards
 * wantedGain; the last one runs finishBlock(), which sets hold and wantedGain from then on.
 * prepare() must come first, as it sets the speeds and sizes the ring.
 */
#include "dsp/Leveler.h"

#include "dsp/Decibels.h"
#include "dsp/detail/Durations.h"

#include <algorithm>

namespace strip
{
namespace
{
constexpr double blockSeconds = 0.01;
constexpr double smoothingMs = 100.0;
constexpr double fastestRiseDbPerSecond = 6.0;
constexpr double tinyPower = 1.0e-20;

constexpr std::size_t guardBlocksKept = 400;
constexpr int guardBlocksNeeded = 50;
constexpr double speechSpreadDb = 12.0;
} // namespace

void Leveler::prepare (double sampleRate)
{
    blockLength = static_cast<int> (stepsIn (blockSeconds, sampleRate));
    smoothing = smoothingFor (smoothingMs, sampleRate);
    riseFactor = dbToGain (fastestRiseDbPerSecond / sampleRate);
    ring.resize (guardBlocksKept);
    reset();
}

void Leveler::reset() noexcept
{
    std::ranges::fill (ring, 0.0);
    samplesInBlock = ringPosition = ringFill = 0;
    blocksAveraged = 0;
    hold = false;
    blockSum = runningMean = 0.0;
    gain = wantedGain = 1.0;
}

void Leveler::seed (double levelDb, std::int64_t blocks) noexcept
{
    samplesInBlock = 0;
    blockSum = 0.0;
    // With `blocks` at 0, the next counted block would replace this mean outright, since its
    // weight is then 1.
    runningMean = dbToPower (levelDb);
    blocksAveraged = blocks;
    gain = wantedGain = correctionFor (levelDb);
}

double Leveler::process (double meanSquare) noexcept
{
    turnIntoGains ({ &meanSquare, 1 });
    return meanSquare;
}

void Leveler::process (const Block& block) noexcept
{
    FrameValues room;
    const auto values = block.meanSquares (room);
    turnIntoGains (values);
    block.applyGains (values);
}

void Leveler::turnIntoGains (std::span<double> values) noexcept
{
    while (! values.empty())
    {
        // A block's last frame already gets its gain from what the block decides, so it is taken on its own.
        const auto beforeLast = static_cast<std::size_t> (std::max (0, blockLength - 1 - samplesInBlock));
        // With a blockLength of 441 and 430 frames in, up to 10 frames go in one run; with 440 in,
        // beforeLast is 0 and the run is the last frame alone.
        const auto run = values.first (std::clamp<std::size_t> (beforeLast, 1, values.size()));

        if (beforeLast > 0)
        {
            accumulateAndSteer (run);
        }
        else
        {
            blockSum += run[0];
            finishBlock();
            run[0] = gain = nextGain (gain);
        }

        values = values.subspan (run.size());
    }
}

void Leveler::accumulateAndSteer (std::span<double> values) noexcept
{
    auto sum = blockSum, current = gain;

    for (auto& value : values)
    {
        sum += value;
        value = current = nextGain (current);
    }

    blockSum = sum;
    gain = current;
    samplesInBlock += static_cast<int> (values.size());
}

double Leveler::nextGain (double current) const noexcept
{
    // The cap limits rises only: riseFactor is above 1, so a falling gain is already the smaller
    // of the two.
    return hold ? current : std::min (current * riseFactor, approach (current, wantedGain, smoothing));
}

void Leveler::finishBlock() noexcept
{
    const auto meanSquare = blockSum / blockLength;
    // tinyPower keeps the logarithm finite: digital silence reads as -200 dB, which the default
    // freezeDb does not catch.
    const auto levelDb = powerToDb (meanSquare + tinyPower);
    blockSum = 0.0;
    samplesInBlock = 0;

    const auto guarded = guard && guardHolds (levelDb);
    hold = guarded || levelDb <= freezeDb;

    if (levelDb > floorDb)
    {
        const auto averagingBlocks = std::max (1.0, seconds / blockSeconds);
        // A plain mean at first, then an exponential one: at 30 seconds, block 1 weighs 1, block 2
        // a half, and from block 3000 on each weighs 1/3000.
        runningMean += (meanSquare - runningMean) / std::min (averagingBlocks, static_cast<double> (++blocksAveraged));
    }

    // Also after a block that did not count, which picks up a changed target.
    if (blocksAveraged > 0)
        wantedGain = correctionFor (powerToDb (runningMean + tinyPower));
}

bool Leveler::guardHolds (double levelDb) noexcept
{
    if (ring.empty() || levelDb <= floorDb)
        return ringFill < guardBlocksNeeded;

    const auto capacity = static_cast<int> (ring.size());
    ring[static_cast<std::size_t> (ringPosition)] = levelDb;
    ringPosition = (ringPosition + 1) % capacity;
    ringFill = std::min (ringFill + 1, capacity);

    // The ring fills from its front, so the first ringFill entries are the measured ones. Levels
    // from -60 to -50 dB still hold the gain; -60 to -30 dB release it.
    const auto [quietest, loudest] = std::minmax_element (ring.begin(), ring.begin() + ringFill);
    return ringFill < guardBlocksNeeded || *loudest - *quietest < speechSpreadDb;
}

double Leveler::correctionFor (double levelDb) const noexcept
{
    return dbToGain (std::min (maxDb, std::max (-maxDb, target - levelDb)));
}
} // namespace strip
