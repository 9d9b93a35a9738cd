#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace bv
{
/** A reader over libFLAC, or null when the file is not FLAC. A damaged frame reads as silence, and a truncated file is
    as long as what it holds; the framework's reader crashes on a frame that disagrees with the file's header.
*/
std::unique_ptr<juce::AudioFormatReader> openFlac (const juce::File&);
} // namespace bv
