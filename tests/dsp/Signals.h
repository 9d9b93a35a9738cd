#pragma once

#include "dsp/Decibels.h"
#include "dsp/detail/Block.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <vector>

/** One channel of synthetic audio, for the tests and benchmarks of the signal processing. Levels are in dB RMS. */
namespace strip::test
{
using Signal = std::vector<float>;

inline constexpr double rate = 44100.0;

inline std::size_t samplesIn (double seconds, double sampleRate = rate)
{
    return static_cast<std::size_t> (std::lround (seconds * sampleRate));
}

inline Signal silence (double seconds, double sampleRate = rate)
{
    return Signal (samplesIn (seconds, sampleRate));
}

/** A constant, whose peak and RMS level are the same at every sample, so that a gain can be read off it. */
inline Signal steady (double seconds, double levelDb)
{
    return Signal (samplesIn (seconds), static_cast<float> (dbToGain (levelDb)));
}

inline Signal tone (double seconds, double levelDb, double hz, double sampleRate = rate)
{
    auto signal = silence (seconds, sampleRate);
    const auto amplitude = std::numbers::sqrt2 * dbToGain (levelDb);

    for (double i = 0.0; auto& sample : signal)
        sample = static_cast<float> (amplitude * std::sin (2.0 * std::numbers::pi * hz * i++ / sampleRate));

    return signal;
}

inline Signal noise (double seconds, double levelDb, unsigned seed = 1, double sampleRate = rate)
{
    auto signal = silence (seconds, sampleRate);
    const auto amplitude = std::numbers::sqrt3 * dbToGain (levelDb);

    for (std::mt19937 random (seed); auto& sample : signal)
        sample = static_cast<float> (amplitude * (static_cast<double> (random()) / 0x1p31 - 1.0));

    return signal;
}

inline Signal joined (std::initializer_list<Signal> parts)
{
    Signal whole;

    for (const auto& part : parts)
        whole.insert (whole.end(), part.begin(), part.end());

    return whole;
}

/** `base` with `added` mixed in from a sample on, as far as `base` goes. */
inline Signal mixed (Signal base, const Signal& added, std::size_t start = 0)
{
    for (std::size_t i = 0; i < added.size() && start + i < base.size(); ++i)
        base[start + i] += added[i];

    return base;
}

/** A buzz with breath in it, in syllables, at about -24 dB. */
inline Signal speech (double seconds, double sampleRate = rate)
{
    auto signal = noise (seconds, -42.0, 7, sampleRate);

    for (int harmonic = 1; harmonic <= 6; ++harmonic)
        signal = mixed (std::move (signal), tone (seconds, -20.0 - 4.0 * harmonic, 130.0 * harmonic, sampleRate));

    for (double i = 0.0; auto& sample : signal)
        sample *= static_cast<float> (0.8 + 0.4 * std::sin (2.0 * std::numbers::pi * 3.7 * i++ / sampleRate));

    return signal;
}

inline Signal click (double sampleRate = rate)
{
    return noise (0.001, -30.0, 3, sampleRate);
}

/** Two seconds of speech, then a pause of one with a click in its middle, over and over, in a room at -62 dB. */
inline Signal narration (double seconds, double sampleRate = rate, unsigned roomSeed = 1)
{
    auto signal = noise (seconds, -62.0, roomSeed, sampleRate);
    const auto phrase = joined ({ speech (2.0, sampleRate), silence (0.5, sampleRate), click (sampleRate) });

    for (std::size_t start = 0; start < signal.size(); start += samplesIn (3.0, sampleRate))
        signal = mixed (std::move (signal), phrase, start);

    return signal;
}

inline double levelDb (const Signal& signal, double fromSeconds, double toSeconds, double sampleRate = rate)
{
    const auto from = samplesIn (fromSeconds, sampleRate), to = samplesIn (toSeconds, sampleRate);
    double sum = 0.0;

    for (auto i = from; i < to; ++i)
        sum += static_cast<double> (signal.at (i)) * signal.at (i);

    return powerToDb (sum / static_cast<double> (to - from) + 1.0e-30);
}

/** Runs one or two channels through a stage of the chain, in place. */
template <typename Stage>
void runStage (Stage& stage, std::span<float* const> channels, std::size_t length)
{
    BlockBuffer buffer;

    for (std::size_t start = 0; start < length; start += maxBlockFrames)
    {
        const auto block = buffer.load (channels, start, channels.size(), std::min (maxBlockFrames, length - start));
        stage.process (block);
        block.store (channels, start);
    }
}
} // namespace strip::test
