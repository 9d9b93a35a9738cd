/*
 * Each frame is reduced to a level and two band magnitudes, kept in a ring of 256 frames. A
 * frame's novelty can be worked out only 100 frames later, and its verdict needs the novelty of
 * three more, hence the lag of 103. The verdict compares the frame with its neighbours in the ring
 * and with level percentiles gathered in `levels`. prepare() must come before analysis, and
 * reset() starts a new stream but keeps the sensitivity.
 */
#include "dsp/detail/ClickDetector.h"

#include "dsp/Decibels.h"
#include "dsp/Hann.h"
#include "dsp/Sums.h"
#include "dsp/detail/Durations.h"
#include "dsp/detail/Vectorised.h"

#include <algorithm>

namespace strip
{
namespace
{
constexpr double lowBandTopHz = 500.0, highBandBottomHz = 3000.0;
constexpr double levelHistorySeconds = 30.0, learningSeconds = 2.0;

// How many frames either side of a candidate are looked at: for the high band's average, for a greater novelty, and
// for the level of the passage.
constexpr std::size_t averageReach = 100, peakReach = 3, passageReach = 10;

constexpr double leastBrightness = 0.15; // the high band over the low
constexpr double roomTonePercentile = 0.1, voicePercentile = 0.75;
constexpr double aboveRoomToneDb = 6.0;

// These keep digital silence finite.
constexpr double tinyPower = 1.0e-12, tinyMagnitude = 1.0e-9;
} // namespace

void ClickDetector::prepare (double sampleRate, std::size_t hopLength)
{
    const auto length = hopsPerFrame * hopLength;
    fft.init (static_cast<int> (length));
    window = hannWindow (length, HannShape::symmetric);
    windowed.resize (length);
    spectrum.resize (length / 2 + 1);

    const auto binsBelow = [&] (double hz)
    {
        // Counts the bins that lie below `hz`. At 48000 Hz and a length of 2048, 500 Hz gives ceil
        // (21.33) = 22, so bins 0 to 21, and 3000 Hz gives exactly 128, the first bin of the high
        // band. At low rates the limit leaves that band empty.
        return std::min (spectrum.size(),
                         static_cast<std::size_t> (std::ceil (hz * static_cast<double> (length) / sampleRate)));
    };

    lowBandEnd = binsBelow (lowBandTopHz);
    highBandStart = binsBelow (highBandBottomHz);

    const auto framesPerSecond = sampleRate / static_cast<double> (hopLength);
    levels.prepare (stepsIn (levelHistorySeconds, framesPerSecond));
    levelsNeeded = stepsIn (learningSeconds, framesPerSecond);
    reset();
}

void ClickDetector::reset() noexcept
{
    frames.fill ({});
    frameCount = 0;
    highBandSum = 0.0;
    levels.reset();
}

void ClickDetector::setSensitivity (double amount, double quietDb) noexcept
{
    // A higher amount lowers the bar: 1 asks for a novelty above 10, and 10 for one above 1.
    noveltyThreshold = 11.0 - std::clamp (amount, 1.0, 10.0);
    quietMarginDb = quietDb;
}

VECTORISED ClickDetector::Frame ClickDetector::measure (std::span<const double> left,
                                                        std::span<const double> right) noexcept
{
    for (std::size_t i = 0; i < windowed.size(); ++i)
        windowed[i] = 0.5 * (left[i] + right[i]) * window[i];

    fft.forwardReal (windowed, spectrum);
    const auto meanSquare = sumOfSquares (windowed) / static_cast<double> (windowed.size());

    // Novelty stays 0 until updateNovelty() reaches this frame.
    return { .levelDb = gainToDb (std::sqrt (meanSquare + tinyPower) + tinyPower),
             .highBand = bandMagnitude (highBandStart, spectrum.size()),
             .lowBand = bandMagnitude (0, lowBandEnd) };
}

double ClickDetector::bandMagnitude (std::size_t firstBin, std::size_t endBin) const noexcept
{
    // The mean over the bins makes bands of different widths comparable. An empty band divides by
    // 1 and gives the tiny floor.
    const auto count = endBin - firstBin;
    const auto power = sumOfSquares (std::span (spectrum.re).subspan (firstBin, count))
                       + sumOfSquares (std::span (spectrum.im).subspan (firstBin, count));

    return std::sqrt (power / static_cast<double> (std::max<std::size_t> (count, 1)) + tinyPower);
}

std::optional<std::size_t> ClickDetector::analyseDetectionFrame (std::span<const double> left,
                                                                 std::span<const double> right) noexcept
{
    const auto newest = frameCount++;
    // This replaces the frame 256 back. The furthest that the code looks back is 201, in
    // updateNovelty().
    frameAt (newest) = measure (left, right);
    levels.add (frameAt (newest).levelDb);
    updateNovelty (newest);

    constexpr auto lag = averageReach + peakReach;

    // The extra passageReach keeps the index at 10 or more, so the neighbour loops cannot run
    // below frame 0.
    if (newest >= lag + passageReach && decide (newest - lag))
        return newest - lag;

    return std::nullopt;
}

void ClickDetector::updateNovelty (std::size_t newest) noexcept
{
    constexpr auto averageLength = 2 * averageReach + 1;
    highBandSum += frameAt (newest).highBand;

    // The sum spans 201 frames centred on `middle`, or fewer early on: at frame 150 it holds 151,
    // and the divisor follows.
    if (newest >= averageLength)
        highBandSum -= frameAt (newest - averageLength).highBand;

    if (newest > averageReach)
    {
        const auto middle = newest - averageReach;
        // Over a steady 0.01, a jump to 0.11 is a rise of 0.1 against an average of about 0.0105,
        // a novelty of about 9.5. Falls count as 0.
        const auto rise = std::max (0.0, frameAt (middle).highBand - frameAt (middle - 1).highBand);
        const auto average = highBandSum / static_cast<double> (std::min (newest + 1, averageLength));
        frameAt (middle).novelty = rise / (average + tinyMagnitude);
    }
}

bool ClickDetector::decide (std::size_t index) const noexcept
{
    const auto& frame = frameAt (index);

    // Until enough levels are in, the first test fails and the percentiles are not consulted.
    return levels.size() >= levelsNeeded && frame.novelty > noveltyThreshold && isNoveltyPeak (index)
           && frame.highBand / (frame.lowBand + tinyMagnitude) > leastBrightness
           && frame.levelDb
                  > levels.percentileDb (roomTonePercentile) + LevelHistogram::binWidthDb / 2.0 + aboveRoomToneDb
           && liesInQuietPassage (index);
}

bool ClickDetector::isNoveltyPeak (std::size_t index) const noexcept
{
    for (auto other = index - peakReach; other <= index + peakReach; ++other)
        if (frameAt (other).novelty > frameAt (index).novelty)
            return false;

    return true;
}

bool ClickDetector::liesInQuietPassage (std::size_t index) const noexcept
{
    double sumDb = 0.0;

    for (auto other = index - passageReach; other <= index + passageReach; ++other)
        sumDb += frameAt (other).levelDb;

    const auto voiceDb = levels.percentileDb (voicePercentile) + LevelHistogram::binWidthDb / 2.0;
    // This averages decibels over 21 frames, the candidate's included, so a single frame 20 dB
    // louder lifts the mean by only about 1 dB.
    return sumDb / (2 * passageReach + 1) < voiceDb - quietMarginDb;
}
} // namespace strip
