#include "operations/Sibilance.h"

#include "dsp/FFT.h"
#include "dsp/Hann.h"
#include "dsp/Sums.h"
#include "operations/Levels.h"

#include <span>

// The esses are what the most sibilant of the loud frames have that the least sibilant lack. Comparing the two takes
// the voice's own colour, and the microphone's, out of the answer.

namespace bv
{
namespace
{
using strip::sumOf;

constexpr int frameSamples = 2048;
constexpr int hopSamples = frameSamples / 2;
constexpr std::size_t numBins = frameSamples / 2 + 1;

constexpr double bandBottomHz = 3000.0, bandTopHz = 11000.0, highestAnswerHz = 10000.0;

/** The bins from `first` to `last`, both included. */
struct Band
{
    std::size_t first = 0, last = 0;
};

struct Frame
{
    double ratio = 0.0; ///< The share of its power that lies in the band.
    double level = 0.0; ///< In dB.
    std::vector<float> power;
};

class FrameAnalyser
{
public:
    FrameAnalyser (const SampleReader& source, Band sibilantBand) : audio (source), band (sibilantBand)
    {
        fft.init (frameSamples);
        spectrum.resize (numBins);
    }

    /** Nothing for a frame of silence. */
    std::optional<Frame> frameAt (int64 position)
    {
        constexpr double silentPower = 1.0e-18;

        audio.read (block, position);
        const auto* left = block.getReadPointer (0);
        const auto* right = block.getReadPointer (audio.channels - 1);

        for (std::size_t i = 0; i < frameSamples; ++i)
            windowed[i] = std::midpoint<double> (left[i], right[i]) * window[i];

        fft.forwardReal (windowed, spectrum);

        for (std::size_t bin = 0; bin < numBins; ++bin)
            power[bin] = spectrum.power (bin);

        const auto total = sumOf (power);

        if (total <= silentPower)
            return std::nullopt;

        const auto inBand = sumOf (std::span (power).subspan (band.first, band.last - band.first + 1));
        return Frame { inBand / total, levelDbOf (total / numBins), { power.begin(), power.end() } };
    }

private:
    const SampleReader& audio;
    const Band band;
    strip::FFT fft;
    strip::Spectrum spectrum;
    juce::AudioBuffer<float> block { audio.channels, frameSamples };
    const std::vector<double> window = strip::hannWindow (frameSamples, strip::HannShape::symmetric);
    std::array<double, frameSamples> windowed;
    std::array<double, numBins> power;
};

/** About a minute's worth of frames, spread evenly over the audio. */
std::vector<Frame> sampleFrames (const SampleReader& audio, Band band, const Progress& progress)
{
    constexpr double budgetSeconds = 60.0;

    const auto hops = (audio.length - frameSamples) / hopSamples;
    const auto budget = std::max<int64> (1, static_cast<int64> (budgetSeconds * audio.rate / hopSamples));
    const auto stride = std::max<int64> (1, hops / budget);

    FrameAnalyser analyser (audio, band);
    std::vector<Frame> frames;

    for (int64 hop = 0; hop < hops && keepGoing (progress, static_cast<double> (hop) / static_cast<double> (hops));
         hop += stride)
        if (auto frame = analyser.frameAt (hop * hopSamples))
            frames.push_back (std::move (*frame));

    return frames;
}

/** Room noise is as bright as an ess, so the pauses must not take part. */
void dropQuietestThird (std::vector<Frame>& frames)
{
    std::vector<double> levels (frames.size());
    std::ranges::transform (frames, levels.begin(), &Frame::level);

    const auto quietestKept = valueAtRank (std::move (levels), frames.size() / 3);
    std::erase_if (frames, [quietestKept] (const Frame& frame) { return frame.level < quietestKept; });
}

/** Each bin's share of the power of these frames together. */
std::vector<double> sharesOf (std::span<const Frame> frames)
{
    std::vector<double> shares (numBins);

    for (const auto& frame : frames)
        std::ranges::transform (shares, frame.power, shares.begin(), std::plus());

    const auto total = sumOf (shares);

    for (auto& share : shares)
        share /= total;

    return shares;
}

/** For each bin of the band, by how much the first spectrum exceeds the second, smoothed over its neighbours. */
std::vector<double> smoothedExcess (const std::vector<double>& sibilant, const std::vector<double>& plain, Band band)
{
    constexpr std::size_t reachBins = 2;
    std::vector<double> excess, smoothed;

    for (auto bin = band.first; bin <= band.last; ++bin)
        excess.push_back (std::max (sibilant[bin] - plain[bin], 0.0));

    for (std::size_t i = 0; i < excess.size(); ++i)
    {
        const auto first = i - std::min (i, reachBins);
        const auto count = std::min (i + reachBins + 1, excess.size()) - first;
        smoothed.push_back (sumOf (std::span (excess).subspan (first, count)) / static_cast<double> (count));
    }

    return smoothed;
}

/** How many bins lie below the lowest tenth of the excess; nothing when there is too little of it to be esses. */
std::optional<std::size_t> lowerEdgeOf (std::vector<double> excess)
{
    constexpr double leastExcess = 0.01;
    constexpr double shareBelowEdge = 0.1;

    std::partial_sum (excess.begin(), excess.end(), excess.begin());

    if (! (excess.back() >= leastExcess))
        return std::nullopt;

    return std::ranges::lower_bound (excess, shareBelowEdge * excess.back()) - excess.begin();
}
} // namespace

double findSibilantHz (const Chapter& chapter, const Progress& progress)
{
    constexpr double lowestRate = 8000.0;
    constexpr std::size_t fewestFrames = 40, fewestSibilantFrames = 8, framesPerSibilantOne = 12, narrowestBand = 5;

    const auto audio = readerFor (chapter);
    const auto binHz = audio.rate / frameSamples;

    if (audio.rate < lowestRate)
        return 0.0;

    const Band band { static_cast<std::size_t> (bandBottomHz / binHz),
                      std::min (static_cast<std::size_t> (std::ceil (bandTopHz / binHz)), numBins - 1) };

    if (band.last < band.first + narrowestBand)
        return 0.0;

    auto frames = sampleFrames (audio, band, progress);

    if (frames.size() < fewestFrames)
        return 0.0;

    dropQuietestThird (frames);
    std::ranges::stable_sort (frames, std::greater(), &Frame::ratio);

    const auto numSibilant = std::max (fewestSibilantFrames, frames.size() / framesPerSibilantOne);
    const auto sibilant = sharesOf (std::span (frames).first (numSibilant));
    const auto plain = sharesOf (std::span (frames).last (frames.size() / 2));
    const auto edge = lowerEdgeOf (smoothedExcess (sibilant, plain, band));

    return edge ? std::clamp (static_cast<double> (band.first + *edge) * binHz, bandBottomHz, highestAnswerHz) : 0.0;
}
} // namespace bv
