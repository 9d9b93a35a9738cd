/*
 * Compares formatted times with tables of expected text, mostly at values where rounding carries
 * over.
 */
#include "ui/wave/TimeText.h"

#include <gtest/gtest.h>

namespace bv::test
{
TEST (TimeText, ATimeIsRoundedBeforeItIsSplit)
{
    const struct
    {
        double seconds;
        int decimals;
        const char* text;
    } cases[] { { 65.0, 0, "1:05" },        { 2.5, 1, "0:02.5" },     { 65.25, 3, "1:05.250" },
                { 9.9999999, 1, "0:10.0" }, { 119.96, 1, "2:00.0" },  { 59.9996, 3, "1:00.000" },
                { 10800.0, 0, "180:00" },   { 0.007, 3, "0:00.007" }, { -1.0, 1, "0:00.0" } };

    // 119.96 to one decimal is first rounded to 120.0 and then split into 2:00.0; splitting first
    // would give 1:60.0. Negative times read as zero.
    for (const auto& c : cases)
        EXPECT_EQ (minutesAndSecondsText (c.seconds, c.decimals), c.text);

    EXPECT_EQ (clockText (3725.34), "01:02:05.3");
    EXPECT_EQ (clockText (3599.96), "01:00:00.0");
}
} // namespace bv::test
