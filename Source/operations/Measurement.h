#pragma once

#include "chapter/Chapter.h"
#include "operations/Acx.h"
#include "platform/Progress.h"

namespace strip
{
class AcxMonitor;
}

namespace bv
{
/** The RMS, peak and noise floor of the chapter as it plays, with the rate that an export delivers. Stopped by
    `progress`, it describes the part measured so far. Blocks for one reading of the chapter.
*/
AcxResult measureChapter (const Chapter&, const Progress& = {});

/** How much of each end of an exported file is the room tone that the exporter added, in seconds. */
struct Padding
{
    double headSeconds = 0.0;
    double tailSeconds = 0.0;
};

/** Fills in the lengths and levels of an audio file's head and tail, and leaves them alone when the file cannot be
    read or holds no speech. Speech is found as the exporter finds it, so that what was asked for reads back; a short
    burst away from speech, such as a click, is not speech. The levels are the room's: they leave out the 40 ms beside
    speech, but not a click further out. Padding counts towards the head and the tail, but the room is not judged by
    it, since room tone is quieter than the room it was made from. Blocks for one reading of the file.
*/
void measureHeadAndTail (const juce::File&, AcxResult&, const Padding& = {});

/** Puts in every figure of an audio file as it will be heard: its levels as measureChapter() finds them, at the file's
    own rate, and its head and tail as measureHeadAndTail() does. Leaves all alone when the file cannot be read or is
    empty. Blocks for one reading of the file.
*/
void measureFile (const juce::File&, AcxResult&, const Padding& = {});

/** The levels of all that a monitor has been fed, for audio delivered at `sampleRate`. */
AcxResult resultOf (const strip::AcxMonitor&, double sampleRate);
} // namespace bv
