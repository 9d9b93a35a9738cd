/*
 * Stores a take's peaks in a file beside it and loads them back, so that the audio need not be
 * read through again. The header comes first, then the levels of each channel in use, finest
 * first, as they lie in memory. A cache counts only while the take has the size and modification
 * time noted in its header. Whatever does not fit makes readCache() return false, and the caller
 * then builds the peaks from the audio.
 */
#include "chapter/Peaks.h"

#include "platform/FileReplacement.h"
#include "platform/FileTimes.h"
#include "platform/Paths.h"

#include <bit>
#include <span>

namespace bv
{
namespace
{
constexpr std::array<char, 4> cacheMagic { 'B', 'V', 'P', 'K' };
constexpr juce::uint32 cacheVersion = 1;

/** The start of a cache file. Each channel's levels follow it, each as an int64 count and that many bins. */
struct CacheHeader
{
    std::array<char, 4> magic = cacheMagic;
    juce::uint32 version = cacheVersion;
    juce::int32 channels = 0;
    juce::int32 levels = 0;
    int64 total = 0;
    int64 takeSize = 0;
    int64 takeTimeMs = 0;

    // There may be fewer levels than numLevels: those not in the file stay empty, and the queries
    // pass over empty levels.
    bool isValidFor (const juce::File& take) const
    {
        return magic == cacheMagic && version == cacheVersion && takeSize == take.getSize()
               && takeTimeMs == modificationTimeMs (take) && (channels == 1 || channels == 2) && levels >= 1
               && levels <= Peaks::numLevels && total >= 0;
    }
};

// Four fields of 4 bytes and three of 8 make 40, so no padding gets into the file. A change to
// either struct changes the format, which cacheVersion is there to tell apart.
static_assert (std::endian::native == std::endian::little && sizeof (CacheHeader) == 40 && sizeof (Bin) == 12,
               "The header and the bins lie in the file as they do in memory");

bool readExactly (juce::InputStream& stream, void* dest, std::size_t numBytes)
{
    // An empty level needs no read, and its data pointer may be null.
    return numBytes == 0 || stream.read (dest, numBytes) == static_cast<ssize_t> (numBytes);
}

bool readLevel (juce::InputStream& stream, int64 totalSamples, std::vector<Bin>& level)
{
    constexpr int64 spareBins = 16;
    int64 count = 0;

    // The count is checked before the resize, so that a damaged one cannot ask for a huge
    // allocation. With 120 bytes left, for example, at most 10 bins of 12 bytes can follow.
    if (! readExactly (stream, &count, sizeof (count)) || count < 0
        || count > totalSamples / Peaks::samplesPerBin + spareBins
        || count > stream.getNumBytesRemaining() / int64 { sizeof (Bin) })
        return false;

    level.resize (static_cast<std::size_t> (count));

    // Written so that a NaN fails it.
    const auto isSane = [] (const Bin& bin) { return std::isfinite (bin.max - bin.min) && bin.meanSquare >= 0.0f; };
    return readExactly (stream, level.data(), level.size() * sizeof (Bin)) && std::ranges::all_of (level, isSane);
}

bool writeLevel (OutputFile& output, const std::vector<Bin>& level)
{
    const int64 count = std::ssize (level);
    return output.write (&count, sizeof (count)) && output.write (level.data(), level.size() * sizeof (Bin));
}
} // namespace

juce::File Peaks::cacheFileFor (const juce::File& take)
{
    constexpr auto extension = ".bvpeaks";

    // Audio is recognised by its content, so a take can bear this extension itself.
    const auto name = take.hasFileExtension (extension) ? take.getFileName() : take.getFileNameWithoutExtension();
    // So voice.wav gets voice.bvpeaks, while a take named voice.bvpeaks gets voice.bvpeaks.bvpeaks
    // and is not taken for its own cache.
    return siblingNamed (take, name + extension);
}

void Peaks::writeCache (const juce::File& take) const
{
    const juce::ScopedReadLock reading (lock);

    if (channels == 0 || ! take.existsAsFile())
        return;

    const CacheHeader header { .channels = channels,
                               .levels = numLevels,
                               .total = total,
                               .takeSize = take.getSize(),
                               .takeTimeMs = modificationTimeMs (take) };

    const auto writeAll = [&] (OutputFile& output)
    {
        auto written = output.write (&header, sizeof (header));

        for (const auto& pyramid : std::span (levels).first (static_cast<std::size_t> (channels)))
            for (const auto& level : pyramid)
                written = written && writeLevel (output, level);

        return written;
    };

    const auto cache = cacheFileFor (take);
    // The result can be dropped: without a valid cache, forTake() builds the peaks again.
    std::ignore = replaceFile (cache, siblingNamed (cache, cache.getFileName() + ".writing"), writeAll);
}

bool Peaks::readCache (const juce::File& take)
{
    const auto stream = cacheFileFor (take).createInputStream();
    CacheHeader header;

    if (stream == nullptr || ! take.existsAsFile() || ! readExactly (*stream, &header, sizeof (header))
        || ! header.isValidFor (take))
        return false;

    // Loaded aside and moved in only when complete, so that a failure halfway leaves the present
    // peaks as they were, and the lock is not held while the file is read.
    std::array<Levels, 2> loaded;

    for (auto& pyramid : std::span (loaded).first (static_cast<std::size_t> (header.channels)))
        for (auto& level : std::span (pyramid).first (static_cast<std::size_t> (header.levels)))
            if (! readLevel (*stream, header.total, level))
                return false;

    const juce::ScopedWriteLock writing (lock);
    channels = header.channels;
    levels = std::move (loaded);
    pendingCount = 0;
    total = header.total;
    return true;
}
} // namespace bv
