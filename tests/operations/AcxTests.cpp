/*
 * Pins down the limits by which a measured chapter is judged, and the words of the verdict. The
 * first test starts from a result that passes and moves one field at a time to its limit, beyond
 * it and to NaN; the second leaves the ends unmeasured.
 */
#include "operations/Acx.h"

#include <gtest/gtest.h>

namespace bv
{
namespace
{
constexpr auto meets = "Meets ACX specifications";
constexpr auto fails = "Does not meet ACX specifications";
constexpr auto noisyEnd = "There is something in the head or the tail";

constexpr AcxResult goodLevels { .rmsDb = -20.0, .peakDb = -4.0, .floorDb = -65.0 };
// Filled by position, so a field added in the middle of `AcxResult` would shift these values.
constexpr AcxResult goodFile { -20.0, -4.0, -65.0, 60.0, 44100.0, 0.8, 3.0, -70.0, -70.0, -60.0, -60.0 };

TEST (Acx, EachLimitIsInclusiveAndTheVerdictNamesWhatIsWrong)
{
    // The limits allow some slack that the messages do not mention: a head of 0.45 s passes and
    // 0.44 s fails, though the text says 0.5.
    const struct
    {
        double AcxResult::*field;
        double atLimit, beyond;
        const char* verdict;
    } cases[] {
        { &AcxResult::rmsDb, -23.0, -23.01, fails },
        { &AcxResult::rmsDb, -18.0, -17.99, fails },
        { &AcxResult::peakDb, -3.0, -2.99, fails },
        { &AcxResult::floorDb, -60.0, -59.99, fails },
        { &AcxResult::sampleRate, 44099.9, 44101.0, fails },
        { &AcxResult::headSeconds, 0.45, 0.44, "The head is 0.44 s; ACX wants 0.5 to 1" },
        { &AcxResult::headSeconds, 1.05, 1.06, "The head is 1.06 s; ACX wants 0.5 to 1" },
        { &AcxResult::tailSeconds, 0.95, 0.0, "The tail is 0.00 s; ACX wants 1 to 5" },
        { &AcxResult::tailSeconds, 5.05, 5.06, "The tail is 5.06 s; ACX wants 1 to 5" },
        { &AcxResult::headRmsDb, -60.0, -59.9, noisyEnd },
        { &AcxResult::tailRmsDb, -60.0, -59.9, noisyEnd },
        { &AcxResult::headPeakDb, -50.0, -49.9, noisyEnd },
        { &AcxResult::tailPeakDb, -50.0, -49.9, noisyEnd },
    };

    for (const auto& [field, atLimit, beyond, verdict] : cases)
    {
        SCOPED_TRACE (beyond);
        auto result = goodFile;

        result.*field = atLimit;
        EXPECT_EQ (acx::verdict (result), meets);

        result.*field = beyond;
        EXPECT_EQ (acx::verdict (result), verdict);

        // Each comparison with NaN is false, so a check that only asks whether a value is beyond
        // its limit would let it pass.
        result.*field = std::nan ("");
        EXPECT_FALSE (acx::passes (result));
    }
}

TEST (Acx, EndsThatWereNotMeasuredAreNotJudgedButLevelsAre)
{
    EXPECT_EQ (acx::verdict (goodLevels), meets);
    // Levels left at their defaults fail, so an empty result never counts as good.
    EXPECT_EQ (acx::verdict (AcxResult {}), fails);
}
} // namespace
} // namespace bv
