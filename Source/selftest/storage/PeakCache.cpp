#include "selftest/Groups.h"

#include "platform/AudioReaders.h"
#include "platform/FileReplacement.h"
#include "selftest/fixtures/SavedFiles.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// A take's pyramid is cached beside it. The cache gives back the very same picture, or is not believed at all.

namespace bv::selftest
{
namespace
{
constexpr int takeLength = samplesIn (20.0);

Samples toneWithPauses()
{
    Noise noise (31337);

    return byTime (takeLength, [&] (double t)
                   { return 0.001 * noise.nextDouble() + (std::fmod (t, 2.0) < 1.2 ? 0.3 * sineAt (160.0, t) : 0.0); });
}

/** Where two pyramids of a mono take first differ, as the end of a message; empty when they never do. Each level is
    read at its own bin size, a column to a bin, over all of the first pyramid's bins and one past them, where a bin
    too many would show.
*/
juce::String firstDifference (const Peaks& a, const Peaks& b)
{
    for (int level = 0; level < Peaks::numLevels; ++level)
    {
        const auto samplesPerColumn = int64 { Peaks::samplesPerBin } << (2 * level);
        const auto numColumns = static_cast<int> (a.total / samplesPerColumn) + 1;

        const auto columnsOf = [&] (const Peaks& peaks)
        {
            std::vector<Bin> columns (static_cast<std::size_t> (numColumns));
            peaks.read (0, 0, numColumns * samplesPerColumn, columns.data(), numColumns);
            return columns;
        };

        const auto drawn = columnsOf (a);
        const auto other = columnsOf (b);

        if (const auto differing = std::ranges::mismatch (drawn, other).in1; differing != drawn.end())
            return fillIn (" at zoom level {}, column {}", { level, differing - drawn.begin() });
    }

    return {};
}

bool cacheIsAccepted (const juce::File& take)
{
    return Peaks().readCache (take);
}

void roundTrip (Report& report, const juce::File& take, const Peaks& built)
{
    built.writeCache (take);
    report.check (Peaks::cacheFileFor (take).existsAsFile(), "and written out beside the take");

    Peaks cached;
    report.check (cached.readCache (take), "and read back again");
    report.check (cached.total == built.total, "covering the same number of samples");

    const auto difference = firstDifference (built, cached);
    report.check (difference.isEmpty(), "and it is the same picture at every zoom, to the bit{}", difference);
}

void staleCache (Report& report, const juce::File& take)
{
    take.setLastModificationTime (take.getLastModificationTime() + juce::RelativeTime::seconds (5.0));
    report.check (! cacheIsAccepted (take), "a cache older than its take is refused rather than trusted");
}

void cutCache (Report& report, const juce::File& take, const Peaks& built)
{
    // The cache is made good again first, so that nothing but its length speaks against it.
    built.writeCache (take);

    const auto cache = Peaks::cacheFileFor (take);
    const auto bytes = bytesOf (cache);
    const auto cut = cacheIsAccepted (take) && replaceFileWithData (cache, bytes.getData(), bytes.getSize() / 3);

    report.check (cut && ! cacheIsAccepted (take), "and a truncated one is refused rather than read past its end");
}

void buildingOnlyOnce (Report& report, const juce::File& take, juce::AudioFormatReader& reader)
{
    const auto coversTheTake = [] (const auto& peaks) { return peaks != nullptr && peaks->total == takeLength; };
    const auto cache = Peaks::cacheFileFor (take);
    cache.deleteFile();

    report.check (coversTheTake (Peaks::forTake (take, reader)), "forTake builds it when there is no cache");
    report.check (cache.existsAsFile(), "and leaves one behind for next time");

    const auto forbidBuilding = [] (double) { return false; };
    report.check (coversTheTake (Peaks::forTake (take, reader, forbidBuilding)), "and uses it the second time");
}
} // namespace

void peakCache (Report& report)
{
    const ScratchFolder scratch ("bv-peaks");
    const auto take = scratch / "take.wav";
    writeTake (report, take, toneWithPauses(), WavEncoding::float32);

    const auto reader = openAudioFile (take);
    Peaks built;

    if (! report.check (reader != nullptr && built.buildFrom (*reader) && built.total == takeLength,
                        "a pyramid is built from the audio"))
        return;

    roundTrip (report, take, built);
    staleCache (report, take);
    cutCache (report, take, built);
    buildingOnlyOnce (report, take, *reader);
}
} // namespace bv::selftest
