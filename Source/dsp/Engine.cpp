#include "dsp/Engine.h"

#include "dsp/detail/FlushDenormals.h"
#include "dsp/detail/Relay.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace strip
{
namespace
{
/** A seeded leveler weighs its seed as five seconds of voice. */
constexpr std::int64_t seedBlocks = 500;

/** The later levelers hold their gain in anything this far under their target, so that pauses are not pulled up. */
constexpr double pauseBelowTargetDb = 10.0;

/** The gate has turned the pauses down by the time they reach the volume leveler. */
constexpr double volumeFloorDb = -120.0;

/** settle() hands the audio from one thread to the other in pieces of this many blocks, and lets the first thread run
    this many pieces ahead. Fewer, larger pieces mean fewer waits; these few fit in a core's cache.
*/
constexpr std::size_t blocksInAPiece = 16;
constexpr std::size_t piecesAhead = 4;

std::size_t latencyWith (double sampleRate, bool declickOn, bool denoiseOn) noexcept
{
    return (declickOn ? DeClick::latencyAt (sampleRate) : 0) + (denoiseOn ? Denoise::latencyAt (sampleRate) : 0)
           + Compressor::latencyAt (sampleRate) + Gate::latencyAt (sampleRate) + Limiter::latencyAt (sampleRate);
}
} // namespace

void Engine::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    channels = static_cast<std::size_t> (std::clamp (numChannels, 1, static_cast<int> (maxChannels)));

    declick.prepare (sampleRate, channels);
    denoise.prepare (sampleRate, channels);
    inputGain.prepare (sampleRate);
    leveler.prepare (sampleRate);
    compressor.prepare (sampleRate, channels);
    postLeveler.prepare (sampleRate);
    deEsser.prepare (sampleRate);
    gate.prepare (sampleRate, channels);
    volumeLeveler.prepare (sampleRate);
    limiter.prepare (sampleRate, channels);
    outputGain.prepare (sampleRate);
    dryPath.prepare (channels, latencyWith (sampleRate, true, true));
    monitor.prepare (sampleRate);

    prepared = true;
    updateCoefficients();
    reset();
}

void Engine::updateCoefficients() noexcept
{
    if (! prepared)
        return;

    // These two are bypassed while they are off, so what they still hold is stale.
    if (std::exchange (declickWasOn, params.declickOn) != params.declickOn)
        declick.reset();

    if (std::exchange (denoiseWasOn, params.denoiseOn) != params.denoiseOn)
        denoise.reset();

    declick.configure (params);
    denoise.configure (params);
    inputGain.setTarget (params.inputGainDb);
    configureLevelers();
    compressor.configure (params);
    deEsser.configure (params);
    gate.configure (params);
    limiter.configure (params);
    outputGain.setTarget (params.outputGainDb);
    applySeed();
}

void Engine::configureLevelers() noexcept
{
    for (auto* stage : { &leveler, &postLeveler })
    {
        stage->target = params.levelerTarget;
        stage->seconds = params.levelerSeconds;
        stage->maxDb = params.levelerMaxDb;
    }

    postLeveler.freezeDb = params.levelerTarget - pauseBelowTargetDb;

    volumeLeveler.target = params.volumeTarget;
    volumeLeveler.seconds = params.volumeSeconds;
    volumeLeveler.maxDb = params.levelerMaxDb;
    volumeLeveler.floorDb = volumeFloorDb;
    volumeLeveler.freezeDb = params.volumeTarget - pauseBelowTargetDb;
}

void Engine::reset() noexcept
{
    declick.reset();
    denoise.reset();
    inputGain.reset();
    leveler.reset();
    compressor.reset();
    postLeveler.reset();
    deEsser.reset();
    gate.reset();
    volumeLeveler.reset();
    limiter.reset();
    outputGain.reset();
    dryPath.reset();

    // What reaches the volume leveler has been brought to the first leveler's target.
    volumeLeveler.seed (params.levelerTarget, seedBlocks);
    applySeed();
}

void Engine::process (float* const* channelData, int numChannels, int numSamples) noexcept
{
    if (! prepared || numChannels <= 0 || numSamples <= 0)
        return;

    const ScopedFlushDenormals flushDenormals;
    const std::span audio (channelData, std::min (static_cast<std::size_t> (numChannels), channels));
    const auto length = static_cast<std::size_t> (numSamples);
    dryPath.setDelay (static_cast<std::size_t> (latency()));

    for (std::size_t start = 0; start < length; start += maxBlockFrames)
    {
        BlockBuffer wetBuffer, dryBuffer;
        const auto wet = wetBuffer.load (audio, start, channels, std::min (maxBlockFrames, length - start));
        const auto dry = dryBuffer.copyOf (wet);

        // Both run whichever is heard, so that switching between them is seamless.
        runFrontStages (wet);
        runLaterStages (wet);
        dryPath.process (dry);
        (params.raw ? dry : wet).store (audio, start);

        if (measure && ! params.raw)
            monitor.process (wet);
    }
}

void Engine::settle (std::span<const float* const> channelData, std::size_t numFrames, const Prelude& prelude)
{
    if (! prepared || channelData.empty() || numFrames == 0)
        return;

    constexpr auto pieceFrames = blocksInAPiece * maxBlockFrames;
    const auto source = channelData.first (std::min (channelData.size(), channels));
    const auto numPieces = (numFrames + pieceFrames - 1) / pieceFrames;
    dryPath.setDelay (static_cast<std::size_t> (latency()));

    // The front stages pass their blocks on at full precision, as process() does.
    std::vector<BlockBuffer> rooms (piecesAhead * blocksInAPiece);
    std::vector<Block> handedOn (rooms.size());

    std::vector<float> pieceSamples (source.size() * pieceFrames);
    std::array<float*, maxChannels> piece {};
    std::array<const float*, maxChannels> pieceToRead {};

    for (std::size_t c = 0; c < source.size(); ++c)
        pieceToRead[c] = piece[c] = pieceSamples.data() + c * pieceFrames;

    const auto lengthOf = [&] (std::size_t index) { return std::min (pieceFrames, numFrames - index * pieceFrames); };
    const auto firstBlockOf = [] (std::size_t index) { return (index % piecesAhead) * blocksInAPiece; };

    const auto front = [&] (std::size_t index)
    {
        const auto length = lengthOf (index);

        for (std::size_t c = 0; c < source.size(); ++c)
            std::copy_n (source[c] + index * pieceFrames, length, piece[c]);

        // Outside the chain's treatment of denormals, as it would be in front of process().
        if (prelude)
            prelude (piece.data(), static_cast<int> (source.size()), static_cast<int> (length));

        const ScopedFlushDenormals flushDenormals;

        for (std::size_t offset = 0, i = firstBlockOf (index); offset < length; offset += maxBlockFrames, ++i)
        {
            handedOn[i] = rooms[i].load (std::span (pieceToRead).first (source.size()), offset, channels,
                                         std::min (maxBlockFrames, length - offset));
            BlockBuffer dryBuffer;
            dryPath.process (dryBuffer.copyOf (handedOn[i]));
            runFrontStages (handedOn[i]);
        }
    };

    const auto later = [&] (std::size_t index)
    {
        const ScopedFlushDenormals flushDenormals;

        for (std::size_t offset = 0, i = firstBlockOf (index); offset < lengthOf (index); offset += maxBlockFrames, ++i)
        {
            runLaterStages (handedOn[i]);

            if (measure && ! params.raw)
                monitor.process (handedOn[i]);
        }
    };

    relay (numPieces, piecesAhead, front, later);
}

void Engine::runFrontStages (const Block& block) noexcept
{
    if (params.declickOn)
        declick.process (block);

    if (params.denoiseOn)
        denoise.process (block);
}

void Engine::runLaterStages (const Block& block) noexcept
{
    inputGain.process (block);

    if (params.levelerOn)
        leveler.process (block);

    compressor.process (block);

    if (params.compOn && params.postLevelerOn)
        postLeveler.process (block);

    deEsser.process (block);
    gate.process (block);

    if (params.volumeOn)
        volumeLeveler.process (block);

    limiter.process (block);
    outputGain.process (block);
}

int Engine::latency() const noexcept
{
    return static_cast<int> (latencyWith (sampleRate, params.declickOn, params.denoiseOn));
}

void Engine::seedLeveler (double levelDb, double floorDb) noexcept
{
    seed = { levelDb, floorDb };
    applySeed();
}

void Engine::clearLevelerSeed() noexcept
{
    const Leveler unseeded;
    seed.reset();
    leveler.floorDb = unseeded.floorDb;
    leveler.freezeDb = unseeded.freezeDb;
    leveler.reset();
}

void Engine::applySeed() noexcept
{
    if (! seed)
        return;

    leveler.seed (seed->levelDb, seedBlocks);
    leveler.floorDb = leveler.freezeDb = seed->floorDb;
}
} // namespace strip
