#pragma once

#include "chapter/Chapter.h"
#include "operations/SampleReader.h"

// Every operation that changes audio writes a new take and splices it in. Nothing is ever written over.

namespace bv
{
/** A name in `folder` that no file has yet: "<project id>-0001.wav" and onwards. Creates the folder, and gives the
    chapter its id at the first call. Any thread may call it.
*/
juce::File nextIntermediate (const Chapter&, const juce::File& folder);

/** The application-data folder for rendered audio, "masters" or "effects", created when missing. */
juce::File intermediatesFolder (const juce::String& name);

/** Writes audio as a 32-bit float take in `folder` and adds it to the chapter, without laying a segment. Answers the
    take's index, or -1 with the chapter untouched and a sentence in `error`, which calls the audio by `noun`.
*/
int addRenderedTake (Chapter&, const juce::File& folder, const juce::AudioBuffer<float>&, juce::String& error,
                     const char* noun = "edit");

/** A stretch with the chapter's own audio that a rendered take keeps on each side of it, within the chapter. A join's
    fade reads each take beyond its segment, and would fade against silence there.
*/
SampleRange withFadeRoom (const SampleReader& chapter, SampleRange stretch);

/** Replaces a range by `len` samples of a rendered take, as one undo step. They count as mastered when the whole
    chapter does, so that an edit inside a finished chapter leaves nothing raw behind.
*/
void layInRenderedTake (Chapter&, SampleRange replaced, int take, int64 start, int64 len);
} // namespace bv
