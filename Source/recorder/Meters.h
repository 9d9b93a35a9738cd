#pragma once

#include <array>
#include <atomic>

namespace bv
{
/** The level and the held peak of two sides. The audio thread feeds it; any thread may read or reset it. */
class Meters
{
public:
    static constexpr int numSides = 2;

    /** Takes in a block that lasts `seconds`. A side without a channel hears silence. */
    void meterBlock (const float* const* channels, int numChannels, int numSamples, double seconds) noexcept;

    /** The RMS level, which rises in 0.1 s and falls in 0.6 s. Never below -100. */
    float levelDb (int side) const noexcept;

    /** The peak, which is held for 1.5 s and then falls by 20 dB a second. Never below -100. */
    float peakDb (int side) const noexcept;

    /** Both peaks read -100 at once, and new holds begin with the next block. */
    void resetPeakHold() noexcept;

private:
    struct Side
    {
        void followLevel (float blockRms, double seconds) noexcept;
        void followPeak (float blockPeak, double seconds) noexcept;

        std::atomic<float> rms = 0.0f;
        std::atomic<float> peak = 0.0f;
        double heldSeconds = 0.0;
    };

    std::array<Side, numSides> sides;
};
} // namespace bv
