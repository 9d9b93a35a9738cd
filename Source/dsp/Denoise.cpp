#include "dsp/Denoise.h"

#include "dsp/Decibels.h"
#include "dsp/Hann.h"
#include "dsp/detail/Durations.h"
#include "dsp/detail/Vectorised.h"

#include <algorithm>
#include <utility>

namespace strip
{
namespace
{
constexpr std::size_t baseFrameLength = 2048;
constexpr std::size_t smoothingReach = 4; // bins either side
constexpr double deepeningMs = 81.0;

// The reduction is full up to the first signal-to-noise ratio, and gone at the second.
constexpr double noiseOnlySnrDb = -2.0, clearSnrDb = 25.0;

constexpr double tinyPower = 1.0e-30;
} // namespace

std::size_t Denoise::latencyAt (double sampleRate) noexcept
{
    return baseFrameLength * rateFactor (sampleRate);
}

void Denoise::prepare (double sampleRate, std::size_t numChannels)
{
    constexpr auto delayHops = SpectralDelay::hopsPerFrame;
    audio.prepare (hannWindow (latencyAt (sampleRate), HannShape::periodic), numChannels, delayHops, delayHops + 1);

    const auto framesPerSecond = sampleRate / static_cast<double> (audio.hopLength());
    noise.prepare (audio.window(), framesPerSecond);
    deepening = smoothingFor (deepeningMs, framesPerSecond);

    spectra.resize (numChannels);

    for (auto& spectrum : spectra)
        spectrum.resize (audio.numBins());

    paddedPower.resize (audio.numBins() + 2 * smoothingReach);
    gainsDb.resize (audio.numBins());
    scratch.resize (audio.numBins());
    firstGains = true;
}

void Denoise::configure (const Params& params) noexcept
{
    reductionDb = std::max (0.0, params.denoiseDb);
    snrOffsetDb = params.denoiseSnrDb;
}

void Denoise::reset() noexcept
{
    audio.reset();
    noise.reset();
    firstGains = true;
}

std::span<double> Denoise::framePower() noexcept
{
    return std::span (paddedPower).subspan (smoothingReach, audio.numBins());
}

VECTORISED void Denoise::analyse (std::size_t frame) noexcept
{
    for (std::size_t channel = 0; channel < spectra.size(); ++channel)
        audio.analyse (channel, frame, spectra[channel]);

    const auto power = framePower();
    const auto &left = spectra.front(), &right = spectra.back();

    for (std::size_t bin = 0; bin < power.size(); ++bin)
        power[bin] = 0.5 * (left.power (bin) + right.power (bin));
}

std::size_t Denoise::countSilentHops (std::size_t frame) const noexcept
{
    const auto isSilent = [this] (std::size_t channel, std::size_t hop)
    {
        return std::ranges::all_of (audio.input (channel, hop * audio.hopLength(), audio.hopLength()),
                                    [] (double sample) { return sample == 0.0; });
    };

    std::size_t count = 0;

    for (auto hop = frame; hop < frame + SpectralDelay::hopsPerFrame; ++hop)
        if (isSilent (0, hop) && isSilent (audio.numChannels() - 1, hop))
            ++count;

    return count;
}

VECTORISED void Denoise::measureSnrDb (std::span<double> snrDb) noexcept
{
    constexpr auto width = 2 * smoothingReach + 1;
    std::ranges::fill (std::span (paddedPower).first (smoothingReach), framePower().front());
    std::ranges::fill (std::span (paddedPower).last (smoothingReach), framePower().back());

    const auto noisePower = noise.power();

    INDEPENDENT_ITERATIONS
    for (std::size_t bin = 0; bin < snrDb.size(); ++bin)
    {
        auto sum = paddedPower[bin];

        for (std::size_t i = 1; i < width; ++i)
            sum += paddedPower[bin + i];

        snrDb[bin] = sum / (width * (noisePower[bin] + tinyPower));
    }

    powersToDb (snrDb, tinyPower);
}

VECTORISED void Denoise::updateGains (std::span<const double> snrDb) noexcept
{
    const auto lowestSnrDb = noiseOnlySnrDb + snrOffsetDb;
    const auto depthDb = reductionDb;
    const auto smoothing = std::exchange (firstGains, false) ? 0.0 : deepening;

    for (std::size_t bin = 0; bin < snrDb.size(); ++bin)
    {
        const auto clarity = std::min (1.0, std::max (0.0, (snrDb[bin] - lowestSnrDb) / (clearSnrDb - noiseOnlySnrDb)));
        const auto wantedDb = ((3.0 - 2.0 * clarity) * clarity * clarity - 1.0) * depthDb;

        // On the way up the wanted gain is the greater, so only deepening is smoothed.
        gainsDb[bin] = std::max (wantedDb, approach (gainsDb[bin], wantedDb, smoothing));
    }
}

VECTORISED void Denoise::applyGains (std::size_t frame) noexcept
{
    auto& changes = scratch;
    std::ranges::copy (gainsDb, changes.begin());
    dbToGains (changes);

    for (auto& change : changes)
        change -= 1.0;

    for (std::size_t channel = 0; channel < spectra.size(); ++channel)
        audio.correct (channel, frame, spectra[channel], changes);
}

void Denoise::step (std::size_t frame) noexcept
{
    analyse (frame);
    const auto silentHops = countSilentHops (frame);

    // A frame that is partly digital silence, as after de-click's start, is far quieter than the room. Learned as
    // noise, it would make the real room tone look like signal.
    if (silentHops == 0)
        noise.consider (framePower());

    if (! noise.isKnown())
        return;

    measureSnrDb (scratch);
    updateGains (scratch);

    // Silence has nothing to turn down, though the gains must follow it.
    if (silentHops < SpectralDelay::hopsPerFrame && std::ranges::any_of (gainsDb, [] (double db) { return db < 0.0; }))
        applyGains (frame);
}

void Denoise::process (const Block& block) noexcept
{
    audio.process (block, [this] (std::size_t frame) { step (frame); });
}
} // namespace strip
