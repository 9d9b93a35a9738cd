#pragma once

#include <juce_core/juce_core.h>

namespace bv::test
{
/** Encodes an audio file with ffmpeg, given its options for the output, and answers the new file. Throws on failure. */
inline juce::File encodeWithFfmpeg (const juce::File& source, const juce::String& options, const juce::File& target)
{
    juce::StringArray command { "ffmpeg", "-v", "error", "-y", "-i", source.getFullPathName() };
    command.addTokens (options, false);
    command.add (target.getFullPathName());

    juce::ChildProcess ffmpeg;
    const auto complaint = ffmpeg.start (command) ? ffmpeg.readAllProcessOutput() : "ffmpeg did not start";

    if (complaint.isNotEmpty() || ! target.existsAsFile())
        throw std::runtime_error ("Could not encode: " + complaint.toStdString());

    return target;
}
} // namespace bv::test
