#pragma once

#include <juce_core/juce_core.h>

// A session and a saved project are folders of the same form. These are the names in it.

namespace bv::projectfiles
{
inline constexpr auto extension = ".quiloproj";

inline constexpr auto chapterFileName = "chapter.json";
inline constexpr auto chapterWritingName = "chapter.writing";
inline constexpr auto closedMarkerName = "closed";
inline constexpr auto projectPointerName = "project";
inline constexpr auto recordingNoteName = "recording.json";

/** Whether this is a folder that holds a chapter file. */
bool isProjectFolder (const juce::File&);
} // namespace bv::projectfiles

namespace bv
{
/** The file beside a flat copy that lists which of its ranges are mastered. A flat copy is always a WAV, so any other
    file has none: no file.
*/
juce::File sidecarFor (const juce::File& audioFile);
} // namespace bv
