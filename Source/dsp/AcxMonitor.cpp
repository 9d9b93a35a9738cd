/*
 * Measures loudness, peak and noise floor from a running stream of samples. Every process()
 * overload ends in measure(), which cuts its input at block and window boundaries, lets
 * accumulate() add up the pieces and closes each full block or window. Windows feed the RMS level,
 * and a sliding mean of the recent blocks feeds the floor. Results are atomics that the getters
 * turn into decibels, while the running sums belong to the measuring thread alone. prepare() must
 * come first, as it sets the lengths.
 */
#include "dsp/AcxMonitor.h"

#include "dsp/Decibels.h"
#include "dsp/detail/Durations.h"

#include <algorithm>
#include <numbers>

namespace strip
{
namespace
{
constexpr double windowSeconds = 0.4, blockSeconds = 0.1;
constexpr double dcCornerHz = 10.0;

/** A mean square below this is digital silence. */
constexpr double leastPower = 1.0e-12;

/** So is a sample below this, half a step of 24-bit audio. A filter rings on through a silent gap without ever reaching
    zero, and its tail would otherwise pass for a very quiet room.
*/
constexpr double leastSample = 0x1p-24;

// Zero stands for "nothing measured yet", so callers pass only powers above it. The load and the
// store are separate steps, which is enough while a single thread does the measuring.
void keepQuietest (std::atomic<double>& quietest, double power) noexcept
{
    if (const auto soFar = quietest.load(); soFar == 0.0 || power < soFar)
        quietest = power;
}
} // namespace

// The coefficient of a one-pole high-pass filter, RC / (RC + dt), about 0.9987 at 48 kHz. The
// lower bound on the rate keeps a zero from being divided by.
double AcxMonitor::dcCoefficientAt (double sampleRate) noexcept
{
    constexpr double timeConstant = 1.0 / (2.0 * std::numbers::pi * dcCornerHz);
    return timeConstant / (1.0 / std::max (sampleRate, 1.0) + timeConstant);
}

// Sets the lengths for the rate, 19200 and 4800 samples at 48 kHz, and drops any part-filled block
// or window. Results gathered so far are kept.
void AcxMonitor::prepare (double sampleRate) noexcept
{
    windowLength = stepsIn (windowSeconds, sampleRate);
    blockLength = stepsIn (blockSeconds, sampleRate);
    progress.dcBlocker.coefficient = dcCoefficientAt (sampleRate);
    restart();
}

void AcxMonitor::restart() noexcept
{
    // Everything in progress starts over but the filter's coefficient, which only prepare() works
    // out.
    progress = { .dcBlocker = { progress.dcBlocker.coefficient } };
    recentBlocks = {};
    nextBlock = 0;
}

void AcxMonitor::clearResults() noexcept
{
    // The count goes first, so that rmsDb(), called between these stores, finds no windows instead
    // of an emptied sum.
    windows = 0;

    for (auto* result : { &powerSum, &peak, &floorPower, &quietestWindow })
        *result = 0.0;
}

void AcxMonitor::process (double meanSquare, double framePeak, double sample) noexcept
{
    measure ({ &meanSquare, 1 }, { &framePeak, 1 }, { &sample, 1 });
}

void AcxMonitor::process (const float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels <= 0 || numSamples <= 0)
        return;

    // Channels beyond maxChannels are left out of the measurement.
    const std::span source (channels, std::min (static_cast<std::size_t> (numChannels), maxChannels));
    const auto length = static_cast<std::size_t> (numSamples);
    BlockBuffer buffer;

    // The buffer is loaded anew for every chunk, so each has to be measured before the next load.
    // The last takes what remains.
    for (std::size_t start = 0; start < length; start += maxBlockFrames)
        process (buffer.load (source, start, source.size(), std::min (maxBlockFrames, length - start)));
}

void AcxMonitor::process (const Block& block) noexcept
{
    FrameValues meanSquares, peaks, means;
    measure (block.meanSquares (meanSquares), block.peaks (peaks), block.means (means));
}

void AcxMonitor::measure (std::span<const double> meanSquares, std::span<const double> peaks,
                          std::span<const double> means) noexcept
{
    // Looking first spares nearly every call the locked exchange.
    if (resetRequested.load (std::memory_order_relaxed) && resetRequested.exchange (false))
    {
        // A reset is carried out here, on the measuring thread, because the state that restart()
        // clears is not atomic. The exchange takes the request back, so it is served once.
        restart();
        clearResults();
    }

    for (std::size_t start = 0; start < means.size();)
    {
        // No piece crosses a boundary. With 4700 of 4800 samples in the block, a call with 512
        // takes 100, closes the block and then takes the other 412.
        const auto count = std::min (
            { means.size() - start, blockLength - progress.samplesInBlock, windowLength - progress.samplesInWindow });

        accumulate (meanSquares.subspan (start, count), peaks.subspan (start, count), means.subspan (start, count));
        start += count;

        if (progress.samplesInBlock == blockLength)
            finishBlock();

        if (progress.samplesInWindow == windowLength)
            finishWindow();
    }
}

void AcxMonitor::accumulate (std::span<const double> meanSquares, std::span<const double> peaks,
                             std::span<const double> means) noexcept
{
    // The loop works on local copies and stores them once at the end, so that no atomic is touched
    // for each sample.
    auto now = progress;
    auto highest = peak.load (std::memory_order_relaxed);

    for (std::size_t i = 0; i < means.size(); ++i)
    {
        // Only the floor's sum uses the filtered signal. The RMS sum and the peak take their
        // values as they come.
        const auto withoutDc = now.dcBlocker.process (means[i]);
        now.blockSum += withoutDc * withoutDc;
        now.silentInBlock += std::abs (means[i]) < leastSample ? 1 : 0;
        now.windowSum += meanSquares[i];
        highest = std::max (highest, peaks[i]);
    }

    now.samplesInBlock += means.size();
    now.samplesInWindow += means.size();
    progress = now;
    peak.store (highest, std::memory_order_relaxed);
}

void AcxMonitor::finishBlock() noexcept
{
    // A block may be silent for up to half its length: of 4800 samples, 2400 may be silent but not
    // 2401.
    recentBlocks[nextBlock] = { .power = progress.blockSum / static_cast<double> (blockLength),
                                .usable = 2 * progress.silentInBlock <= blockLength };
    nextBlock = (nextBlock + 1) % recentBlocks.size();
    progress.samplesInBlock = progress.silentInBlock = 0;
    progress.blockSum = 0.0;

    // In digital silence the filter would decay into denormal numbers, which are slow, and stay there.
    if (constexpr double negligible = 1.0e-100; std::abs (progress.dcBlocker.previousOutput) < negligible)
        progress.dcBlocker.previousOutput = 0.0;

    double sum = 0.0;

    for (const auto& block : recentBlocks)
        sum += block.power;

    const auto power = sum / static_cast<double> (recentBlocks.size());

    // One unusable block bars the mean until it has left the ring, so the edges of a silent gap
    // cannot pass for a quiet room.
    if (power >= leastPower && std::ranges::all_of (recentBlocks, &FloorBlock::usable))
        keepQuietest (floorPower, power);
}

void AcxMonitor::finishWindow() noexcept
{
    const auto power = progress.windowSum / static_cast<double> (windowLength);
    progress.samplesInWindow = 0;
    progress.windowSum = 0.0;

    // A silent window counts towards neither the RMS level nor seconds(), so long gaps don't pull
    // the level down.
    if (power < leastPower)
        return;

    // The sum grows before the count, so a reader that sees the first window counted also finds
    // its power in the sum.
    powerSum = powerSum + power;
    keepQuietest (quietestWindow, power);
    ++windows;
}

double AcxMonitor::rmsDb() const noexcept
{
    const auto count = windows.load();
    return count == 0 ? unmeasuredDb : powerToDb (powerSum / static_cast<double> (count) + 1.0e-30);
}

double AcxMonitor::peakDb() const noexcept
{
    return gainToDb (std::max (1.0e-12, peak.load()));
}

double AcxMonitor::floorDb() const noexcept
{
    // The block-based floor is preferred. The quietest window stands in until there is one, as
    // when silence keeps interrupting the blocks.
    for (const auto power : { floorPower.load(), quietestWindow.load() })
        if (power > 0.0)
            return powerToDb (power);

    return unmeasuredDb;
}

double AcxMonitor::seconds() const noexcept
{
    // Ten counted windows make 4 s; an unfinished window isn't included.
    return windowSeconds * static_cast<double> (windows.load());
}
} // namespace strip
