#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace bv
{
/** A reader over libmpg123, or null when the file is not MPEG audio. Its length and its seeks are exact to the sample
    at constant and variable bit rates, which the framework's own decoder's are not. Opening scans the whole file.
*/
std::unique_ptr<juce::AudioFormatReader> openMp3 (const juce::File&);
} // namespace bv
