#pragma once

#include <juce_core/juce_core.h>

namespace bv
{
/** A WAV or AIFF file reduced to its format and the samples it really holds, as a stream for the framework's readers.

    Those readers trust every chunk they meet: a damaged size or marker list makes them allocate gigabytes or never
    return, and a truncated file reads as if it were whole. Quilo needs nothing but the sound, so they see nothing else.
    A WAV file's samples run on past what its header claims when nothing but samples follows them, as in a recording
    that a crash cut off before its header was last brought up to date.

    Null when the file is of another kind, lacks one of the two chunks, or has a sample layout they cannot read.
*/
std::unique_ptr<juce::InputStream> openWavSoundChunks (const juce::File&);
std::unique_ptr<juce::InputStream> openAiffSoundChunks (const juce::File&);
} // namespace bv
