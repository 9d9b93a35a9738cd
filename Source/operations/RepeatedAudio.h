#pragma once

#include <juce_core/juce_core.h>

namespace bv
{
/** Looks for a driver that delivers a buffer twice: the share of a recording, from 0 to 1, that repeats the audio
    `period` samples earlier exactly and for a whole period. It reads 200 short probes however long the file is.

    Answers 0 with a sentence in `error` when the period is absurd or the file cannot be read.
*/
double repeatedAudioFraction (const juce::File&, int period, juce::String& error);
} // namespace bv
