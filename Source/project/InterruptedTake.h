#pragma once

#include "chapter/Chapter.h"

// The note that lies beside a take while it is being recorded, so that one cut off by a crash can be laid back in.

namespace bv::projectfiles
{
struct Interrupted
{
    juce::File take; ///< No file when there is no usable note.
    int64 at = 0;    ///< The range of the chapter that the take was to replace.
    int64 to = 0;
    int track = 0;
};

void noteRecording (const juce::File& session, const juce::File& take, int64 at, int64 to);
void clearRecording (const juce::File& session);

/** What the session's note says. The take is always directly inside the session, whatever path the note gives. */
Interrupted interruptedTake (const juce::File& session);

/** Whether the file is audio with at least one sample in it. */
bool holdsAudio (const juce::File& take);

/** Lays the take over its range as one undo step. The note stays, for the caller to clear once the chapter is saved.
    False when the take is empty or already there, and the note is then cleared.
*/
bool restoreInterruptedTake (Chapter&, const Interrupted&);
} // namespace bv::projectfiles
