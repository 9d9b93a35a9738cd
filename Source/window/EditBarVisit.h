#pragma once

#include "chapter/Chapter.h"
#include "operations/Repairs.h"

#include <optional>

namespace bv
{
/** How the edit bar's click dials render. A test can put its own in place of the operations. */
struct DialRepairs
{
    using Render = bool (*) (Chapter&, const juce::File& folder, int64 from, int64 to, double amount,
                             juce::String& error);

    Render denoise = denoiseRange;
    Render deplosive = deplosiveRange;
};

/** What the edit bar's dials do to the chapter between its opening and its closing. Each step edits the chapter at
    once, blocking while it renders into `folder`; the owner holds them all together in one gesture.
*/
class EditBarVisit
{
public:
    /** The range is held within the chapter, past whose end a cursor or a selection can lie. */
    EditBarVisit (Chapter&, const juce::File& folder, SampleRange, DialRepairs = {});

    /** The range that the bar was opened for. */
    SampleRange openedRange() const noexcept { return opened; }

    /** The same stretch as it now stands, which Spacing lengthens and shortens. */
    SampleRange range() const noexcept { return current; }

    /** The gain of the audio at the range's start. */
    double gainDb() const;

    //==================================================================================================================
    /** Takes the range as the pause that the steps to come lengthen or shorten. */
    void armSpacing();

    /** A step is a tenth of a second. False when there is no room tone to lengthen the pause with. */
    bool stepSpacing (int steps);

    struct VolumeStep
    {
        std::optional<double> gainDb; ///< The range's new gain, unless nothing changed.
        bool capped = false;          ///< Mastered audio would have gone over the ceiling.
    };

    /** A step is half a decibel. */
    VolumeStep stepVolume (int steps, double ceilingDb);

    //==================================================================================================================
    /** Each makes its repair a notch stronger and leaves it pending. False when it is at its strongest already. */
    bool strengthenDenoise();
    bool strengthenDeplosive();

    double noiseDb() const noexcept { return noiseReductionDb; }
    double plosiveAmount() const noexcept { return plosiveStrength; }
    bool repairIsPending() const noexcept { return pending != Repair::none; }

    /** Renders the pending repair in place of any before it, so that repairs never pile up. Answers what the narrator
        is to be told: the sentence of a render that failed, and nothing when it rendered or failed without a word.
    */
    juce::String renderPendingRepair();

private:
    enum class Repair
    {
        none,
        denoise,
        deplosive
    };

    Chapter& chapter;
    const juce::File folder;
    const DialRepairs repairs;
    const SampleRange opened;
    SampleRange current;

    std::vector<Segment> gapSegments; ///< The pause as it was when Spacing was armed.
    int spacingSteps = 0;

    std::vector<Segment> baseline; ///< The range before its repair. Empty when there is none to take back.
    double noiseReductionDb = 0.0;
    double plosiveStrength = 0.0;
    Repair pending = Repair::none;
};
} // namespace bv
