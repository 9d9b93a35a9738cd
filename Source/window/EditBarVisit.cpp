/*
 * Applies the dials' steps to one range of a chapter. Spacing counts its steps from the pause as
 * it was armed, repairs start from a saved baseline, and volume adjusts the gain in place. A
 * repair takes two calls: one to strengthen it and mark it pending, and one to render it. Spacing
 * and volume steps drop the baseline, because splicing it back in afterwards would undo them.
 */
#include "window/EditBarVisit.h"

#include "operations/PauseLength.h"
#include "window/rules/VolumeCeiling.h"

namespace bv
{
namespace
{
constexpr double spacingStepSeconds = 0.1;
constexpr double volumeStepDb = 0.5;
constexpr double denoiseStepDb = 6.0;
constexpr double strongestDenoiseDb = 24.0;
constexpr double deplosiveStep = 0.3;
constexpr double strongestDeplosive = 1.0;

/** Less headroom than this is what rounding leaves after a step that went right up to the ceiling. */
constexpr double smallestLiftDb = 0.0001;

SampleRange within (SampleRange range, int64 length)
{
    // In a chapter of 1000 samples, 900 to 1200 becomes 900 to 1000, and 1100 to 1200 becomes the
    // empty range at 1000.
    return { std::min (range.start, length), std::min (range.end, length) };
}

bool raise (double& amount, double step, double strongest)
{
    // The last step may be a short one: the deplosive dial goes 0.3, 0.6, 0.9, 1.0, and answers
    // false after that.
    const auto before = std::exchange (amount, std::min (amount + step, strongest));
    return amount > before;
}
} // namespace

// current copies opened, so opened must stay declared before it in the class.
EditBarVisit::EditBarVisit (Chapter& chapterToEdit, const juce::File& renderFolder, SampleRange rangeToEdit,
                            DialRepairs repairsToUse)
    : chapter (chapterToEdit),
      folder (renderFolder),
      repairs (repairsToUse),
      opened (within (rangeToEdit, chapter.length())),
      current (opened)
{
}

double EditBarVisit::gainDb() const
{
    const auto first = chapter.extract (current.start, current.start + 1);
    // At the chapter's end there is no segment to read, and the gain counts as 0 dB.
    return first.empty() ? 0.0 : juce::Decibels::gainToDecibels (static_cast<double> (first.front().gain));
}

void EditBarVisit::armSpacing()
{
    gapSegments = chapter.extract (current.start, current.end);
    spacingSteps = 0;
}

bool EditBarVisit::stepSpacing (int steps)
{
    const auto originalLength = totalLength (gapSegments);
    const auto stepSamples = std::llround (spacingStepSeconds * chapter.rate);
    // Counted from the armed length, not the present one. At 44100 Hz a step is 4410 samples, so a
    // pause of 10000 becomes 5590 after one step down, 1180 after two and 0 after three.
    const auto newLength = std::max<int64> (originalLength + (spacingSteps + steps) * stepSamples, 0);

    juce::String error;
    const bool done = setGapLength (chapter, folder, current.start, gapSegments, current.length(), newLength, error);

    // A refused step leaves the pause as it was when armed, so the count starts again from there.
    spacingSteps = done ? spacingSteps + steps : 0;
    current.end = current.start + (done ? newLength : originalLength);
    baseline.clear();
    return done;
}

EditBarVisit::VolumeStep EditBarVisit::stepVolume (int steps, double ceilingDb)
{
    VolumeStep step;
    auto changeDb = steps * volumeStepDb;

    // Only a raise is held to the ceiling, and only where masteredPeak finds a peak to measure.
    if (float peak = 0.0f; changeDb > 0.0 && chapter.masteredPeak (current.start, current.end, peak))
    {
        const auto roomDb = headroomDb (peak, ceilingDb);
        step.capped = changeDb > roomDb;
        // With 0.2 dB of room, a step of 0.5 raises by 0.2 and is marked as capped. The next finds
        // next to no room and changes nothing. Negative room also gives 0, so asking for more
        // never turns the audio down.
        changeDb = roomDb < smallestLiftDb ? 0.0 : std::min (changeDb, roomDb);
    }

    if (changeDb != 0.0)
    {
        step.gainDb = chapter.adjustGain (current.start, current.end, changeDb);
        baseline.clear();
    }

    return step;
}

bool EditBarVisit::strengthenDenoise()
{
    // Only one repair can be pending, so strengthening the other kind before rendering takes its
    // place.
    pending = raise (noiseReductionDb, denoiseStepDb, strongestDenoiseDb) ? Repair::denoise : Repair::none;
    return repairIsPending();
}

bool EditBarVisit::strengthenDeplosive()
{
    pending = raise (plosiveStrength, deplosiveStep, strongestDeplosive) ? Repair::deplosive : Repair::none;
    return repairIsPending();
}

juce::String EditBarVisit::renderPendingRepair()
{
    // Taken off before rendering, so a repair that fails is not tried again until a dial is
    // turned.
    const auto repair = std::exchange (pending, Repair::none);

    if (repair == Repair::none)
        return {};

    // The first repair saves the untouched range, and later ones put it back before they render.
    // Going from 6 to 12 dB thus renders 12 dB on the original audio, not on top of the 6.
    if (baseline.empty())
        baseline = chapter.extract (current.start, current.end);
    else
        chapter.splice (current.start, current.end, baseline);

    juce::String error;
    const bool done = repair == Repair::denoise
                          ? repairs.denoise (chapter, folder, current.start, current.end, noiseReductionDb, error)
                          : repairs.deplosive (chapter, folder, current.start, current.end, plosiveStrength, error);

    // Not a juce::Result, which would turn a failure without a word into "Unknown Error".
    return done ? juce::String() : error;
}
} // namespace bv
