/*
 * Compares a measurement with the limits in the header and turns the outcome into one sentence.
 * The small checks combine into levelsPass() and headAndTailPass(), and passes() joins these with
 * the rate. The limit checks ask whether a value is inside, not outside, because a comparison with
 * something that is not a number is false.
 */
#include "operations/Acx.h"

namespace bv::acx
{
namespace
{
bool isWithin (double value, double lowest, double highest) noexcept
{
    return value >= lowest && value <= highest;
}
} // namespace

bool rmsPasses (const AcxResult& result) noexcept
{
    return isWithin (result.rmsDb, minRmsDb, maxRmsDb);
}

bool peakPasses (const AcxResult& result) noexcept
{
    // There is no lower limit here or in floorPasses(), so an unmeasured -200 dB gets through. The
    // RMS check turns such a result down.
    return result.peakDb <= maxPeakDb;
}

bool floorPasses (const AcxResult& result) noexcept
{
    return result.floorDb <= maxFloorDb;
}

bool ratePasses (const AcxResult& result) noexcept
{
    // 44100.5 Hz passes and 44101 Hz does not.
    return std::abs (result.sampleRate - sampleRate) < rateToleranceHz;
}

bool levelsPass (const AcxResult& result) noexcept
{
    return rmsPasses (result) && peakPasses (result) && floorPasses (result);
}

bool headAndTailMeasured (const AcxResult& result) noexcept
{
    // One end above zero is enough: a head of 0 s with a tail of 2 s counts as measured, and fails
    // on its head.
    return result.headSeconds > 0.0 || result.tailSeconds > 0.0;
}

bool headLengthPasses (const AcxResult& result) noexcept
{
    return isWithin (result.headSeconds, minHeadSeconds, maxHeadSeconds);
}

bool tailLengthPasses (const AcxResult& result) noexcept
{
    return isWithin (result.tailSeconds, minTailSeconds, maxTailSeconds);
}

bool headAndTailAreQuiet (const AcxResult& result) noexcept
{
    return result.headRmsDb <= maxHeadTailRmsDb && result.tailRmsDb <= maxHeadTailRmsDb
           && result.headPeakDb <= maxHeadTailPeakDb && result.tailPeakDb <= maxHeadTailPeakDb;
}

bool headAndTailPass (const AcxResult& result) noexcept
{
    return headLengthPasses (result) && tailLengthPasses (result) && headAndTailAreQuiet (result);
}

bool passes (const AcxResult& result) noexcept
{
    return levelsPass (result) && ratePasses (result) && (! headAndTailMeasured (result) || headAndTailPass (result));
}

juce::String verdict (const AcxResult& result)
{
    if (passes (result))
        return "Meets ACX specifications";

    if (headAndTailMeasured (result))
    {
        if (! headLengthPasses (result))
            return "The head is " + juce::String (result.headSeconds, 2) + " s; ACX wants 0.5 to 1";

        if (! tailLengthPasses (result))
            return "The tail is " + juce::String (result.tailSeconds, 2) + " s; ACX wants 1 to 5";

        if (! headAndTailAreQuiet (result))
            return "There is something in the head or the tail";
    }

    // Wrong levels or a wrong rate end up here, but only if the head and tail gave nothing to
    // report.
    return "Does not meet ACX specifications";
}
} // namespace bv::acx
