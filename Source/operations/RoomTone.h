#pragma once

#include "chapter/Chapter.h"

namespace bv
{
/** Makes `length` samples of room tone from the quietest audio near `around`, with no breath and no loop in it. The
    same request always gives the same tone. False, leaving `out` alone, when the chapter has no quiet audio.

    It reads the minute around that position, and further only when that holds too few pauses.
*/
bool makeRoomTone (const Chapter&, int64 length, juce::AudioBuffer<float>& out, int64 around);

/** Replaces a range by as much room tone, rendered into `folder`, as one undo step. On failure `error` is a sentence
    for the user and the chapter is untouched.
*/
bool insertRoomTone (Chapter&, const juce::File& folder, int64 from, int64 to, juce::String& error);
} // namespace bv
