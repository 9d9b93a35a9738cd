#pragma once

#include "dsp/OnePoleHighPass.h"
#include "dsp/detail/Block.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace strip
{
/** Measures a stream as the ACX submission check does: the RMS level over 0.4 s windows, the peak, and the noise floor
    as the quietest half second with any DC offset removed. Digital silence counts towards neither level.

    One thread feeds it. Any thread may read the results or request a reset meanwhile.
*/
class AcxMonitor
{
public:
    /** What the levels read before anything has been measured. */
    static constexpr double unmeasuredDb = -200.0;

    /** Starts the windows afresh at this rate, and leaves the results alone. Until then the rate is 44100 Hz. */
    void prepare (double sampleRate) noexcept;

    /** The next audio starts all results from zero. */
    void requestReset() noexcept { resetRequested = true; }

    /** One sample frame: its mean square, largest magnitude and mean, each over the channels. */
    void process (double meanSquare, double framePeak, double sample) noexcept;

    /** Any number of frames of one or two channels. Gives the same results as frame by frame, several times faster. */
    void process (const float* const* channels, int numChannels, int numSamples) noexcept;
    void process (const Block&) noexcept;

    double rmsDb() const noexcept;
    double peakDb() const noexcept;

    /** The quietest half second or, in audio too short to have one, the quietest window. */
    double floorDb() const noexcept;

    /** How much audio the RMS level rests on. */
    double seconds() const noexcept;

    std::atomic<bool> resetRequested { true };

    std::atomic<double> powerSum { 0.0 };       ///< The sum of the counted windows' mean squares.
    std::atomic<double> peak { 0.0 };           ///< Linear.
    std::atomic<double> floorPower { 0.0 };     ///< The quietest half second's mean square; 0 until there is one.
    std::atomic<double> quietestWindow { 0.0 }; ///< The quietest counted window's mean square; 0 until there is one.
    std::atomic<std::uint64_t> windows { 0 };   ///< How many windows were counted.

private:
    struct FloorBlock
    {
        double power = 0.0;
        bool usable = false; ///< It has been measured, and was not mostly digital silence.
    };

    struct Progress
    {
        std::size_t samplesInWindow = 0, samplesInBlock = 0, silentInBlock = 0;
        double windowSum = 0.0, blockSum = 0.0;
        OnePoleHighPass dcBlocker;
    };

    void measure (std::span<const double> meanSquares, std::span<const double> peaks,
                  std::span<const double> means) noexcept;
    void accumulate (std::span<const double> meanSquares, std::span<const double> peaks,
                     std::span<const double> means) noexcept;
    void restart() noexcept;
    void clearResults() noexcept;
    void finishBlock() noexcept;
    void finishWindow() noexcept;

    static double dcCoefficientAt (double sampleRate) noexcept;

    std::size_t windowLength = 17640, blockLength = 4410;
    Progress progress { .dcBlocker = { dcCoefficientAt (44100.0) } };
    std::array<FloorBlock, 5> recentBlocks {};
    std::size_t nextBlock = 0;
};
} // namespace strip
