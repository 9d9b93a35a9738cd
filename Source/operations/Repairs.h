#pragma once

#include "chapter/Chapter.h"

// A repair replaces a stretch by a new take in `folder`, as one undo step; no position moves. It blocks, and holds the
// stretch in memory once. On failure `error` is a sentence for the user and the chapter is untouched.

namespace bv
{
/** Works in place on a stretch and the audio around it. The stretch is `count` samples from `start`. */
using RangeProcess = std::function<void (juce::AudioBuffer<float>& buffer, int start, int count)>;

/** Hands a stretch to `process` with up to `contextSeconds` of audio on each side, and lays the result back, faded
    into its neighbours.
*/
bool renderRange (Chapter&, const juce::File& folder, int64 from, int64 to, double contextSeconds, const RangeProcess&,
                  juce::String& error);

/** Takes broadband noise down by up to `reductionDb`. Next to no reduction succeeds and changes nothing. */
bool denoiseRange (Chapter&, const juce::File& folder, int64 from, int64 to, double reductionDb, juce::String& error);

/** Takes out a plosive's thump, by an `amount` from 0 to 1. Next to none succeeds and changes nothing. */
bool deplosiveRange (Chapter&, const juce::File& folder, int64 from, int64 to, double amount, juce::String& error);
} // namespace bv
