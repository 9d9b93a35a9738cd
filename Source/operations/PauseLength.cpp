/*
 * Works out each new pause length as a difference from the baseline, not from the length now in
 * the chapter, and makes at most one edit once the baseline is back. Both kinds of edit fall in
 * the middle, so the pause keeps its own audio at either end.
 */
#include "operations/PauseLength.h"

#include "operations/Failure.h"
#include "operations/RenderedTake.h"
#include "operations/RoomTone.h"

namespace bv
{
namespace
{
void shorten (Chapter& chapter, SampleRange pause, int64 samplesToCut)
{
    // A pause from 1000 to 1500 that loses 200 is cut from 1150 to 1350, which leaves 150 on each
    // side.
    const auto cutStart = pause.start + (pause.length() - samplesToCut) / 2;
    chapter.replaceRange (cutStart, cutStart + samplesToCut, -1, 0, 0, false);
}

bool lengthen (Chapter& chapter, const juce::File& folder, SampleRange pause, int64 samplesToAdd, juce::String& error)
{
    juce::AudioBuffer<float> tone;

    if (! makeRoomTone (chapter, samplesToAdd, tone, pause.start))
        return fail (error, "There is no room tone in this chapter to stretch the pause with.");

    const auto take = addRenderedTake (chapter, folder, tone, error);

    if (take < 0)
        return false;

    const auto middle = pause.start + pause.length() / 2;
    layInRenderedTake (chapter, { middle, middle }, take, 0, tone.getNumSamples());
    return true;
}
} // namespace

bool setGapLength (Chapter& chapter, const juce::File& folder, int64 at, const std::vector<Segment>& baseline,
                   int64 currentLength, int64 newLength, juce::String& error)
{
    const SampleRange pause { at, at + totalLength (baseline) };

    if (pause.length() < 0)
        return fail (error, nothingSelectedSentence);

    chapter.splice (at, at + currentLength, baseline);
    // A negative length counts as zero, which cuts out the whole pause.
    const auto change = std::max<int64> (newLength, 0) - pause.length();

    if (change > 0)
        return lengthen (chapter, folder, pause, change, error);

    if (change < 0)
        shorten (chapter, pause, -change);

    return true;
}
} // namespace bv
