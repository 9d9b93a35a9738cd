#pragma once

#include "chapter/Chapter.h"

// The small file beside a flat copy that says which stretches of it have been through the chain. Its positions are
// samples at its own "rate", the chapter's, whatever rate the copy was written at. Neither function reports anything.

namespace bv
{
/** Describes the chapter beside `audioFile`, a WAV. When that fails an older sidecar goes too, as it describes other
    audio.
*/
void writeSidecar (const Chapter&, const juce::File& audioFile);

/** Marks the ranges that the file's sidecar lists as mastered, in a chapter that holds just that file. */
void applySidecar (Chapter&, const juce::File& audioFile);
} // namespace bv
