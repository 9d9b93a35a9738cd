/*
 * Checks the peak data kept for a take: the peak it reports for a range, and when its cache file
 * is rebuilt, kept or refused. The PeakCache tests start from a take whose cache was written by
 * addTake in SetUp, then spoil the cache, the disk or the take's time stamp.
 */
#include "support/FullDisk.h"
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bv::test
{
namespace
{
struct PeakCache : testing::Test
{
    void SetUp() override { addTake (chapter, take); }

    const ScratchFolder scratch;
    // Members are built in the order of declaration, so the scratch folder has to stand before the
    // take, and the take before its cache.
    const juce::File take = writeWav (scratch / "take1.wav", noise (50'000, 0.5f));
    const juce::File cache = Peaks::cacheFileFor (take);
    Chapter chapter;
};
} // namespace

TEST (MasteredPeak, CoversTheWholeRangeAndNoMoreThanABinBeyond)
{
    const ScratchFolder scratch;
    constexpr int length = 256 * 1500, spikeAt = length - 700;

    Chapter chapter;
    appendAudio (chapter, scratch / "take.wav", makeAudio (length, [] (int i) { return i == spikeAt ? -0.8f : 0.1f; }),
                 true);
    chapter.segments[0].gain = 0.5f;

    // The gain of 0.5 turns the spike into 0.4 and the rest into 0.05. The spike at 383300 lies in
    // the bin from 383232 to 383488, so ranges that stop or start 256 samples away must miss it
    // even when rounded out to whole bins.
    for (const auto& [from, to, expected] : { std::tuple (0, length, 0.4f),
                                              { 1234, spikeAt + 1, 0.4f },
                                              { spikeAt, length, 0.4f },
                                              { 0, spikeAt - 256, 0.05f },
                                              { spikeAt + 256, length, 0.05f } })
    {
        float peak = 0.0f;
        EXPECT_TRUE (chapter.masteredPeak (from, to, peak));
        EXPECT_FLOAT_EQ (peak, expected) << from << " to " << to;
    }
}

TEST_F (PeakCache, ADamagedCacheIsRebuilt)
{
    constexpr int totalAt = 16, firstCountAt = 40, firstBinAt = 48;
    constexpr int64 huge = int64 { 1 } << 50;
    const auto good = bytesOf (cache);

    using Patches = std::vector<std::pair<int, int64>>;

    // Each case overwrites 8 bytes per patch and leaves the file size alone. In the second, the
    // total and the first count are both huge but agree with each other, so comparing them is not
    // enough to notice the damage.
    for (const auto& patches :
         { Patches { { firstCountAt, -1 } }, Patches { { totalAt, huge }, { firstCountAt, huge / 256 } },
           Patches { { totalAt, huge } }, Patches { { firstBinAt, -1 } } })
    {
        auto damaged = good;

        for (const auto& [offset, value] : patches)
            damaged.copyFrom (&value, offset, sizeof (value));

        cache.replaceWithData (damaged.getData(), damaged.getSize());
        addTake (chapter, take);
        EXPECT_EQ (bytesOf (cache), good) << patches.back().first;
    }
}

TEST_F (PeakCache, AFullDiskLeavesTheOldCache)
{
    const auto good = bytesOf (cache);

    {
        // The limit is one byte short of the old cache, so the new one fails at its very end.
        const FullDisk disk (cache.getSize() - 1);
        chapter.takes[0]->peaks->writeCache (take);
    }

    EXPECT_EQ (bytesOf (cache), good);
}

TEST_F (PeakCache, ATakeRewrittenWithinTheSameSecondIsNoticed)
{
    using namespace std::chrono;
    const std::filesystem::path path (take.getFullPathName().toStdString());
    const auto second = floor<seconds> (last_write_time (path));

    last_write_time (path, second + 100ms);
    chapter.takes[0]->peaks->writeCache (take);
    EXPECT_TRUE (Peaks().readCache (take));

    // One millisecond later is still the same whole second, so a time stamp kept in seconds would
    // miss it.
    last_write_time (path, second + 101ms);
    EXPECT_FALSE (Peaks().readCache (take));
}
} // namespace bv::test
