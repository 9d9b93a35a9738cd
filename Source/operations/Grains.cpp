#include "operations/Grains.h"

#include "operations/Levels.h"

#include <array>
#include <limits>

namespace bv
{
namespace
{
constexpr std::size_t maxGrains = 24;
constexpr int shortestGrainSamples = 256;
constexpr double candidateSpacingSeconds = 0.25;

constexpr double speechWithinDbOfLoudest = 15.0;
constexpr double roomBelowSpeechDb = 20.0;
constexpr double breathAboveRoomDb = 18.0;
constexpr double pieceSeconds = 0.02;
constexpr double steadyWithinDb = 6.0;

struct Candidate
{
    double power = 0.0;
    double peak = 0.0;
    int64 position = 0;
    bool steady = false;
};

/** Whether the 20 ms pieces of a grain lie within 6 dB of each other, as a room's noise does and the end of a word or
    a breath does not, however soft. One piece may stand out, since a tick is not speech: the peak limit judges it.
*/
bool isSteady (const juce::AudioBuffer<float>& grain, int pieceSamples)
{
    auto quietest = std::numeric_limits<double>::max();
    std::array<double, 2> loudest {};

    for (int start = 0; start + pieceSamples <= grain.getNumSamples(); start += pieceSamples)
    {
        const auto power = powerOf (grain, start, pieceSamples);
        quietest = std::min (quietest, power);

        if (power > loudest[1])
            loudest[1] = power;

        if (loudest[1] > loudest[0])
            std::swap (loudest[0], loudest[1]);
    }

    return loudest[1] <= quietest * strip::dbToPower (steadyWithinDb);
}

/** Makes a grain the one at `position`, reading only what follows the `overlap` samples that it already ends with. */
void moveOn (juce::AudioBuffer<float>& grain, const SampleReader& audio, int64 position, int overlap)
{
    const auto fresh = grain.getNumSamples() - overlap;
    auto* const* channels = grain.getArrayOfWritePointers();

    for (int channel = 0; channel < audio.channels; ++channel)
        std::shift_left (channels[channel], channels[channel] + grain.getNumSamples(), fresh);

    juce::AudioBuffer<float> rest (channels, audio.channels, overlap, fresh);
    audio.read (rest, position + overlap);
}

/** Every place where a grain could begin, the quietest first. */
std::vector<Candidate> findCandidates (const SampleReader& audio, SampleRange range, int grainSamples)
{
    const auto spacing = std::clamp (static_cast<int> (audio.rate * candidateSpacingSeconds), 1, grainSamples);
    const auto pieceSamples = std::clamp (static_cast<int> (audio.rate * pieceSeconds), 1, grainSamples);
    juce::AudioBuffer<float> grain (audio.channels, grainSamples);
    std::vector<Candidate> candidates;

    for (auto position = range.start; position + grainSamples <= range.end; position += spacing)
    {
        moveOn (grain, audio, position, candidates.empty() ? 0 : grainSamples - spacing);
        candidates.push_back ({ powerOf (grain, 0, grainSamples), grain.getMagnitude (0, grainSamples), position,
                                isSteady (grain, pieceSamples) });
    }

    std::ranges::stable_sort (candidates, {}, &Candidate::power);
    return candidates;
}

double speechPowerOf (const std::vector<Candidate>& quietestFirst)
{
    std::vector<double> powers (quietestFirst.size());
    std::ranges::transform (quietestFirst, powers.begin(), &Candidate::power);

    const auto loudest = powers.back();
    return medianAbove (std::move (powers), loudest * strip::dbToPower (-speechWithinDbOfLoudest), loudest);
}

/** The RMS amplitude at the tenth percentile. */
double roomLevelOf (const std::vector<Candidate>& quietestFirst)
{
    return std::sqrt (quietestFirst[std::max<std::size_t> (quietestFirst.size() / 10, 1) - 1].power);
}

std::vector<int64> choosePositions (const std::vector<Candidate>& quietestFirst, int grainSamples, double maxPower,
                                    double maxPeak)
{
    std::vector<int64> chosen;

    for (const auto& candidate : quietestFirst)
    {
        if (candidate.power > maxPower || chosen.size() == maxGrains)
            break;

        const auto overlaps = [&] (int64 position) { return std::abs (position - candidate.position) < grainSamples; };

        if (candidate.steady && candidate.peak <= maxPeak && std::ranges::none_of (chosen, overlaps))
            chosen.push_back (candidate.position);
    }

    return chosen;
}
} // namespace

Grains collectGrains (const SampleReader& audio, double grainSeconds, int64 from, int64 to)
{
    const auto grainSamples = std::max (shortestGrainSamples, static_cast<int> (grainSeconds * audio.rate));
    const auto range = audio.clamp (from, to);

    if (range.length() < 3 * grainSamples)
        return {};

    const auto candidates = findCandidates (audio, range, grainSamples);
    const auto maxPower = speechPowerOf (candidates) * strip::dbToPower (-roomBelowSpeechDb);

    Grains grains;
    grains.level = roomLevelOf (candidates);

    const auto maxPeak = grains.level * strip::dbToGain (breathAboveRoomDb);
    auto positions = choosePositions (candidates, grainSamples, maxPower, maxPeak);

    // A room that ticks everywhere is still better than no room.
    if (positions.empty())
        positions = choosePositions (candidates, grainSamples, maxPower, std::numeric_limits<double>::infinity());

    for (const auto position : positions)
        grains.audio.push_back (audio.load ({ position, position + grainSamples }));

    return grains;
}
} // namespace bv
