/*
 * Reduces audio to bins of minimum, maximum and mean square at several resolutions, and answers
 * queries from those instead of the samples. append() gathers samples in one pending bin per
 * channel; a full one joins level 0, and every four bins of a level make one of the next.
 * forTake() uses the cache where it fits the audio, or else reads the whole take and writes one.
 * reset() sets the number of channels, without which append() takes in nothing. One read-write
 * lock guards the levels and the pending bins.
 */
#include "chapter/Peaks.h"

#include "platform/AudioReaders.h"

#include <span>

namespace bv
{
namespace
{
constexpr std::size_t binsPerParent = 4;

constexpr int64 samplesPerBinAt (std::size_t level) noexcept
{
    // Two bits per level are a factor of four, which must match binsPerParent: a bin at level 3
    // spans 64 times samplesPerBin.
    return int64 { Peaks::samplesPerBin } << (2 * level);
}

// Needs at least one bin. The plain average of the mean squares is right only for bins of equal
// length, so all must come from one level.
Bin combine (std::span<const Bin> bins) noexcept
{
    auto whole = bins.front();

    for (const auto& bin : bins.subspan (1))
    {
        whole.min = std::min (whole.min, bin.min);
        whole.max = std::max (whole.max, bin.max);
        whole.meanSquare += bin.meanSquare;
    }

    whole.meanSquare /= static_cast<float> (bins.size());
    return whole;
}

int channelsOf (const juce::AudioFormatReader& reader) noexcept
{
    return reader.numChannels > 1 ? 2 : 1;
}
} // namespace

std::unique_ptr<Peaks> Peaks::forTake (const juce::File& take, juce::AudioFormatReader& reader,
                                       const Progress& progress)
{
    auto peaks = std::make_unique<Peaks>();

    // The header ties the cache to the file; its length and channels must also match what the
    // reader finds.
    if (peaks->readCache (take) && peaks->total == reader.lengthInSamples && peaks->channels == channelsOf (reader))
        return peaks;

    // A build that was stopped returns here, so that no partial peaks reach the cache.
    if (! peaks->buildFrom (reader, progress))
        return nullptr;

    peaks->writeCache (take);
    return peaks;
}

void Peaks::reset (int numChannels)
{
    const juce::ScopedWriteLock writing (lock);
    channels = std::clamp (numChannels, 1, 2);
    levels = {};
    pendingCount = 0;
    total = 0;
}

void Peaks::PendingBin::add (const float* samples, int numSamples) noexcept
{
    auto bin = *this;

    for (const auto raw : std::span (samples, static_cast<std::size_t> (numSamples)))
    {
        // A single NaN or infinity would spoil the sum, and with it each parent bin made from this
        // one.
        const auto sample = std::isfinite (raw) ? raw : 0.0f;
        bin.min = std::min (bin.min, sample);
        bin.max = std::max (bin.max, sample);
        bin.sumOfSquares += sample * sample;
    }

    *this = bin;
}

void Peaks::append (const float* const* data, int numChannels, int numSamples)
{
    const juce::ScopedWriteLock writing (lock);

    if (numSamples <= 0 || channels == 0)
        return;

    for (int done = 0; done < numSamples;)
    {
        if (pendingCount == 0)
            pending = {};

        // Stops at the end of the pending bin: if that lacks 100 samples and 250 arrive, the first
        // pass takes 100 and closes it.
        const auto count = std::min (samplesPerBin - pendingCount, numSamples - done);

        // When fewer channels come in than are kept, the last one is repeated, so mono data fills
        // both sides.
        for (int channel = 0; channel < channels; ++channel)
            pending[static_cast<std::size_t> (channel)].add (data[std::min (channel, numChannels - 1)] + done, count);

        done += count;
        pendingCount += count;

        if (pendingCount == samplesPerBin)
            closePendingBins();
    }

    total += numSamples;
}

void Peaks::closePendingBins()
{
    for (std::size_t channel = 0; channel < static_cast<std::size_t> (channels); ++channel)
    {
        auto& pyramid = levels[channel];
        const auto& bin = pending[channel];
        pyramid[0].push_back ({ bin.min, bin.max, bin.sumOfSquares / samplesPerBin });

        // Climbs only while the bin just added completes a group of four. The 16th bin at level 0
        // adds the 4th at level 1, which adds the 1st at level 2, and there it stops. A group that
        // is not complete has no parent, so coarser levels can end earlier than finer ones.
        for (std::size_t level = 0; level + 1 < numLevels && pyramid[level].size() % binsPerParent == 0; ++level)
            pyramid[level + 1].push_back (combine (std::span (pyramid[level]).last (binsPerParent)));
    }

    pendingCount = 0;
}

bool Peaks::buildFrom (juce::AudioFormatReader& reader, const Progress& progress)
{
    constexpr int blockSamples = 65536;
    const auto length = reader.lengthInSamples;

    // Comes before reserveFor(), which goes by the number of channels, and before the block is
    // sized by it.
    reset (channelsOf (reader));
    reserveFor (length);
    juce::AudioBuffer<float> block (channels, blockSamples);

    for (int64 position = 0; position < length; position += blockSamples)
    {
        if (! keepGoing (progress, static_cast<double> (position) / static_cast<double> (length)))
            return false;

        const auto count = static_cast<int> (std::min<int64> (blockSamples, length - position));
        readSamples (reader, block, 0, count, position);
        append (block.getArrayOfReadPointers(), channels, count);
    }

    return true;
}

void Peaks::reserveFor (int64 numSamples)
{
    const juce::ScopedWriteLock writing (lock);

    for (auto& pyramid : std::span (levels).first (static_cast<std::size_t> (channels)))
        for (std::size_t level = 0; level < numLevels; ++level)
            pyramid[level].reserve (static_cast<std::size_t> (numSamples / samplesPerBinAt (level)));
}

void Peaks::read (int channel, int64 start, int64 len, Bin* out, int numBins) const
{
    std::fill_n (out, std::max (numBins, 0), Bin {});
    const juce::ScopedReadLock reading (lock);

    if (numBins <= 0 || len <= 0 || channels == 0)
        return;

    const auto& pyramid = levels[static_cast<std::size_t> (std::clamp (channel, 0, channels - 1))];
    std::size_t level = numLevels - 1;

    // Takes the coarsest level whose bins are no longer than one output bin. If an output bin
    // spans five times samplesPerBin, level 1 fits at four times and level 2 does not at sixteen.
    // Level 0 is the last resort, however short the output bins are.
    while (level > 0 && (len / numBins < samplesPerBinAt (level) || pyramid[level].empty()))
        --level;

    const std::span bins (pyramid[level]);
    const auto binSamples = samplesPerBinAt (level);
    // Computed from the index rather than summed up, so that rounding does not build up and
    // neighbours share an edge.
    const auto edge = [&] (int i) { return start + static_cast<int64> (i * static_cast<double> (len) / numBins); };

    for (int i = 0; i < numBins; ++i)
    {
        const auto unclippedFirst = edge (i) / binSamples;
        const auto first = std::max<int64> (unclippedFirst, 0);
        // An output bin too narrow to span a stored one still shows the one it begins in. With
        // stored bins of 256 samples and both edges at 256, the end gives 255 / 256 = 0, which is
        // raised to 1.
        const auto last =
            std::min<int64> (std::max ((edge (i + 1) - 1) / binSamples, unclippedFirst), std::ssize (bins) - 1);

        // Past the last stored bin the range is empty, and the output keeps the default it was
        // filled with.
        if (first <= last)
            out[i] =
                combine (bins.subspan (static_cast<std::size_t> (first), static_cast<std::size_t> (last - first + 1)));
    }
}

float Peaks::peakWithin (int64 start, int64 len) const
{
    const juce::ScopedReadLock reading (lock);
    float peak = 0.0f;

    for (const auto& pyramid : std::span (levels).first (static_cast<std::size_t> (len > 0 ? channels : 0)))
    {
        // Ending at the last whole bin ensures that level 0 has a bin at each position. Bins cut
        // by either edge of the range count in full, so the peak may lie slightly outside it.
        const auto end = std::min (start + len, std::ssize (pyramid[0]) * int64 { samplesPerBin });

        // Each step takes the largest bin that begins here and stays inside the range.
        for (auto position = std::max<int64> (start, 0) / samplesPerBin * samplesPerBin; position < end;)
        {
            std::size_t level = 0;

            const auto fits = [&] (std::size_t candidate)
            {
                const auto size = samplesPerBinAt (candidate);
                return position % size == 0 && position + size <= end
                       && position / size < std::ssize (pyramid[candidate]);
            };

            // Once a level does not fit, no coarser one can, so the climb may stop there. From bin
            // 3 up to bin 12 of level 0 this takes bin 3 itself, then the parents of 4 to 7 and 8
            // to 11.
            while (level + 1 < numLevels && fits (level + 1))
                ++level;

            const auto& bin = pyramid[level][static_cast<std::size_t> (position / samplesPerBinAt (level))];
            peak = std::max ({ peak, std::abs (bin.min), std::abs (bin.max) });
            position += samplesPerBinAt (level);
        }
    }

    return peak;
}
} // namespace bv
