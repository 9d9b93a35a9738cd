#pragma once

#include "dsp/FFT.h"
#include "dsp/detail/LevelHistogram.h"

#include <array>
#include <optional>

namespace strip
{
/** Finds mouth clicks in the quieter stretches of narration: sudden rises of the high band that stand out from the
    half second around them. It finds nothing in the first two seconds, while it learns the recording's levels.

    Allocates only in prepare().
*/
class ClickDetector
{
public:
    static constexpr std::size_t hopsPerFrame = 4;

    void prepare (double sampleRate, std::size_t hopLength);
    void reset() noexcept;

    /** `amount` runs from 1 to 10. Clicks count only where the audio is `quietDb` below the voice's usual level. */
    void setSensitivity (double amount, double quietDb) noexcept;

    /** How many frames have been analysed. The next starts that many hops into the stream. */
    std::size_t framesAnalysed() const noexcept { return frameCount; }

    /** Takes the next frame, a mono one as both sides. That settles the frame 103 before it, whose index is answered if
        it holds a click.
    */
    std::optional<std::size_t> analyseDetectionFrame (std::span<const double> left,
                                                      std::span<const double> right) noexcept;

private:
    struct Frame
    {
        double levelDb = 0.0;
        double highBand = 0.0, lowBand = 0.0; ///< RMS magnitudes of the bands' bins.
        double novelty = 0.0;                 ///< The high band's rise since the last frame, over its local average.
    };

    Frame measure (std::span<const double> left, std::span<const double> right) noexcept;
    double bandMagnitude (std::size_t firstBin, std::size_t endBin) const noexcept;
    void updateNovelty (std::size_t newest) noexcept;

    bool decide (std::size_t index) const noexcept;
    bool isNoveltyPeak (std::size_t index) const noexcept;
    bool liesInQuietPassage (std::size_t index) const noexcept;

    Frame& frameAt (std::size_t index) noexcept { return frames[index % frames.size()]; }
    const Frame& frameAt (std::size_t index) const noexcept { return frames[index % frames.size()]; }

    double noveltyThreshold = 5.0, quietMarginDb = 18.0;

    FFT fft;
    std::vector<double> window, windowed;
    Spectrum spectrum;
    std::size_t lowBandEnd = 0, highBandStart = 0;

    std::array<Frame, 256> frames {};
    std::size_t frameCount = 0;
    double highBandSum = 0.0;

    LevelHistogram levels;
    std::size_t levelsNeeded = 0;
};
} // namespace strip
