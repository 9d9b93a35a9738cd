/*
 * Makes long mono recordings of synthetic speech and keeps them in the temporary folder, where
 * later calls find them. A short script is spoken and converted once by outside programs, then
 * repeated over noise until the length is reached. Such a file can then be laid into a chapter as
 * a take.
 */
#include "benchmarks/support/Narration.h"

#include "benchmarks/support/Program.h"
#include "benchmarks/support/Target.h"
#include "platform/AudioFileWriter.h"
#include "support/TestAudio.h"

namespace bv::bench
{
namespace
{
constexpr auto script = R"(<speak>
    The ferry left at six, and by seven the island had sunk behind a bank of cloud. <break time="900ms"/>
    Martha stayed on deck, because the saloon smelled of wet coats and somebody's sandwiches. <break time="1200ms"/>
    She had promised to write as soon as she landed. <break time="800ms"/>
    It seemed a simple promise, until she tried to think of the first sentence. <break time="1500ms"/>
    </speak>)";

juce::File temporaryFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
}

test::Audio speakScript (int rate)
{
    const auto spoken = temporaryFile ("spoken.wav"), converted = temporaryFile ("converted.wav");

    runProgram ({ "espeak-ng", "-m", "-s", "150", "-w", spoken.getFullPathName(), script }, 1);
    runProgram ({ "sox", spoken.getFullPathName(), "-b", "24", converted.getFullPathName(), "gain", "-6", "rate",
                  juce::String (rate) },
                1);
    return test::readAudio (converted);
}
} // namespace

juce::File narration (int minutes, int rate)
{
    // The name holds both arguments. An existing file is answered as it is, so a change to the
    // script or the levels shows only once the old files are gone.
    const auto file = temporaryFile (juce::String (minutes) + " minutes at " + juce::String (rate) + ".wav");

    if (file.exists())
        return file;

    const auto speech = speakScript (rate);
    // Uniform noise has an RMS of its peak over the square root of 3, so -62 dB RMS needs a peak
    // of about 0.00138.
    const auto roomPeak = juce::Decibels::decibelsToGain (-62.0f) * std::sqrt (3.0f);
    AudioFileWriter writer (file, rate, 1, WavEncoding::pcm24);

    // A new seed for each reading varies the noise while the speech repeats. The last reading is
    // cut to the samples that are left.
    for (auto left = int64 { minutes } * 60 * rate, seed = int64 { 1 }; left > 0; left -= speech.getNumSamples())
    {
        const auto count = static_cast<int> (std::min<int64> (left, speech.getNumSamples()));
        auto reading = test::noise (count, roomPeak, static_cast<int> (seed++));
        reading.addFrom (0, 0, speech, 0, 0, count);
        std::ignore = writer.write (reading, 0, count);
    }

    require (writer.finish(), "Could not write " + file.getFullPathName());
    return file;
}

void appendRecording (Chapter& chapter, const juce::File& recording)
{
    const auto take = test::addTake (chapter, recording);
    // The empty range at the chapter's end makes this an insertion. The length comes from the last
    // take, which is the one just added.
    chapter.replaceRange (chapter.length(), chapter.length(), take, 0, chapter.takes.back()->length, false);
}
} // namespace bv::bench
