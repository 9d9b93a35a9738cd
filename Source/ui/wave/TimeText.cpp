/*
 * Both formats share one split, which rounds the time to whole steps of its last decimal and works
 * in integers from there, so a carry reaches every field.
 */
#include "ui/wave/TimeText.h"

#include <algorithm>
#include <cmath>

namespace bv
{
namespace
{
struct SplitTime
{
    juce::int64 minutes = 0;
    juce::String secondsText;
};

juce::String padded (juce::int64 number, int digits)
{
    return juce::String (number).paddedLeft ('0', digits);
}

SplitTime split (double seconds, int decimals)
{
    const auto stepsPerSecond = std::llround (std::pow (10.0, decimals));
    // With three decimals, 59.9996 s becomes 60000 steps and reads 1:00.000.
    const auto steps = std::llround (std::max (0.0, seconds) * static_cast<double> (stepsPerSecond));
    const auto wholeSeconds = steps / stepsPerSecond;
    // The padding keeps leading zeros: 5 steps of a hundredth are ".05", not ".5".
    const auto fraction = decimals > 0 ? "." + padded (steps % stepsPerSecond, decimals) : juce::String();

    return { wholeSeconds / 60, padded (wholeSeconds % 60, 2) + fraction };
}
} // namespace

juce::String minutesAndSecondsText (double seconds, int decimals)
{
    const auto time = split (seconds, decimals);
    return juce::String (time.minutes) + ":" + time.secondsText;
}

juce::String clockText (double seconds)
{
    const auto time = split (seconds, 1);
    return padded (time.minutes / 60, 2) + ":" + padded (time.minutes % 60, 2) + ":" + time.secondsText;
}
} // namespace bv
