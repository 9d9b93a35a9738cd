#pragma once

#include <juce_core/juce_core.h>

// Every time that Quilo shows is written here. A time is rounded before it is split into its fields, so 119.96 s reads
// 2:00.0 and never 1:60.0. A negative time reads as zero.

namespace bv
{
/** "1:05" with no decimals, "1:05.250" with three. The minutes go on past 59. */
juce::String minutesAndSecondsText (double seconds, int decimals);

/** "01:02:05.3": hours, minutes, seconds and tenths. */
juce::String clockText (double seconds);
} // namespace bv
