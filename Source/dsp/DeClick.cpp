#include "dsp/DeClick.h"

#include "dsp/Hann.h"
#include "dsp/detail/Durations.h"

#include <limits>

namespace strip
{
namespace
{
constexpr std::size_t baseHopLength = 256;
constexpr std::size_t detectionHopsPerHop = 2;

/** A frame is repaired this many frames after it came in, by when every click near it has been found. */
constexpr std::size_t repairLag = 54;

constexpr std::size_t repairReach = 2; // frames either side of a click
constexpr std::size_t cleanReach = 3;  // from a click to the frames that are taken as clean
constexpr std::size_t delayHops = repairLag + SpectralDelay::hopsPerFrame;
} // namespace

std::size_t DeClick::latencyAt (double sampleRate) noexcept
{
    return delayHops * baseHopLength * rateFactor (sampleRate);
}

void DeClick::prepare (double sampleRate, std::size_t numChannels)
{
    const auto hop = baseHopLength * rateFactor (sampleRate);

    // Clicks are rare, so the spectra for a repair are not kept but made when needed, from input that is.
    audio.prepare (hannWindow (SpectralDelay::hopsPerFrame * hop, HannShape::symmetric), numChannels, delayHops,
                   delayHops + repairReach + cleanReach);
    detector.prepare (sampleRate, hop / detectionHopsPerHop);
    clicks.reset();

    for (auto* bins : { &spectrum, &before, &after })
        bins->resize (audio.numBins());

    caps.resize (audio.numBins());
}

void DeClick::configure (const Params& params) noexcept
{
    detector.setSensitivity (params.declickAmt, params.declickQuietDb);
}

void DeClick::reset() noexcept
{
    audio.reset();
    detector.reset();
    clicks.reset();
}

void DeClick::process (const Block& block) noexcept
{
    audio.process (block, [this] (std::size_t frame) { step (frame); });
}

void DeClick::step (std::size_t newestFrame) noexcept
{
    detectClicks (newestFrame * audio.hopLength() + audio.frameLength());

    if (newestFrame < repairLag + repairReach)
        return;

    const auto frame = newestFrame - repairLag;

    if (isNearClick (frame))
        for (std::size_t channel = 0; channel < audio.numChannels(); ++channel)
            repair (channel, frame);

    clicks.reset ((frame - repairReach) % clicks.size());
}

void DeClick::detectClicks (std::size_t samplesAvailable) noexcept
{
    const auto hop = audio.hopLength() / detectionHopsPerHop;
    const auto length = ClickDetector::hopsPerFrame * hop;

    for (auto start = detector.framesAnalysed() * hop; start + length <= samplesAvailable; start += hop)
    {
        const auto found = detector.analyseDetectionFrame (audio.input (0, start, length),
                                                           audio.input (audio.numChannels() - 1, start, length));
        if (! found)
            continue;

        // The click belongs to the frame whose middle is nearest to the start of the detector's frame.
        const auto click = (*found + 1) / detectionHopsPerHop - SpectralDelay::hopsPerFrame / 2;

        if (click > cleanReach)
            clicks.set (click % clicks.size());
    }
}

bool DeClick::isNearClick (std::size_t frame) const noexcept
{
    for (auto other = frame - repairReach; other <= frame + repairReach; ++other)
        if (clicks[other % clicks.size()])
            return true;

    return false;
}

void DeClick::repair (std::size_t channel, std::size_t frame) noexcept
{
    std::ranges::fill (caps, std::numeric_limits<double>::infinity());

    for (auto other = frame - repairReach; other <= frame + repairReach; ++other)
        if (clicks[other % clicks.size()])
            capAround (channel, other, frame);

    audio.analyse (channel, frame, spectrum);
    auto& changes = caps;

    for (std::size_t bin = 0; bin < caps.size(); ++bin)
    {
        const auto magnitude = std::sqrt (spectrum.power (bin));
        changes[bin] = magnitude > caps[bin] ? caps[bin] / magnitude - 1.0 : 0.0;
    }

    audio.correct (channel, frame, spectrum, changes);
}

void DeClick::capAround (std::size_t channel, std::size_t click, std::size_t frame) noexcept
{
    audio.analyse (channel, click - cleanReach, before);
    audio.analyse (channel, click + cleanReach, after);
    const auto along = static_cast<double> (frame - (click - cleanReach)) / (2 * cleanReach);

    for (std::size_t bin = 0; bin < caps.size(); ++bin)
        caps[bin] = std::min (caps[bin],
                              along * std::sqrt (after.power (bin)) + (1.0 - along) * std::sqrt (before.power (bin)));
}
} // namespace strip
