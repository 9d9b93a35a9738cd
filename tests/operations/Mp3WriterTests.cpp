/*
 * Checks that flushing an MP3 writer ends its stream: a second flush succeeds without adding a
 * byte, and audio offered afterwards is refused.
 */
#include "operations/Mp3Writer.h"

#include "support/TestAudio.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
TEST (Mp3Writer, TheLastFramesAreWrittenOnceAndNothingFollowsThem)
{
    // The writer owns the stream through the unique_ptr; this plain pointer serves to read its
    // size, and is valid as long as the writer lives.
    auto* const stream = new juce::MemoryOutputStream();
    juce::String error;
    const auto writer = Mp3Writer::create (std::unique_ptr<juce::OutputStream> (stream), 44100.0, 1, 192, error);
    ASSERT_NE (writer, nullptr) << error;

    const auto audio = sine (44100, 441.0, 0.5f);
    ASSERT_TRUE (writer->writeFromFloatArrays (audio.getArrayOfReadPointers(), 1, audio.getNumSamples()));
    const auto beforeFlushing = stream->getDataSize();

    ASSERT_TRUE (writer->flush());
    const auto finished = stream->getDataSize();
    EXPECT_GT (finished, beforeFlushing);

    EXPECT_TRUE (writer->flush());
    EXPECT_FALSE (writer->writeFromFloatArrays (audio.getArrayOfReadPointers(), 1, audio.getNumSamples()));
    EXPECT_EQ (stream->getDataSize(), finished);
}
} // namespace
} // namespace bv::test
