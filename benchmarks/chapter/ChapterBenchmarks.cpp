#include "benchmarks/support/Program.h"
#include "benchmarks/support/Target.h"
#include "platform/AudioFileWriter.h"
#include "platform/AudioReaders.h"
#include "support/TestAudio.h"

namespace bv::bench
{
namespace
{
constexpr int rate = 44100;

/** An hour of loud seconds and quiet ones, so that joins get both short and long fades. */
const juce::File& hourLongTake()
{
    static const auto take = []
    {
        const auto file = juce::File::createTempFile (".wav");
        const auto loud = test::noise (rate, 0.2f), quiet = test::noise (rate, 0.001f);
        AudioFileWriter writer (file, rate, 1, WavEncoding::pcm24);

        for (int second = 0; second < 3600; ++second)
            std::ignore = writer.write (second % 3 == 0 ? quiet : loud, 0, rate);

        return writer.finish() ? file : throw std::runtime_error ("Could not write the take");
    }();

    return take;
}

double secondsToRead (const Chapter& chapter)
{
    test::Audio block (1, 32768);

    return cpuSecondsOf (
        [&, length = chapter.length()]
        {
            for (int64 position = 0; position < length; position += block.getNumSamples())
                chapter.read (block, 0, block.getNumSamples(), position);
        });
}

double secondsToBuildPyramid()
{
    const auto reader = openAudioFile (hourLongTake());
    return cpuSecondsOf ([&] { Peaks().buildFrom (*reader); });
}

void readingManyCuts (benchmark::State& state)
{
    constexpr int cuts = 2000;
    Chapter chapter;
    const auto take = test::addTake (chapter, hourLongTake());
    chapter.replaceRange (0, 0, take, 0, chapter.takes[0]->length, false);

    for (auto _ : state)
    {
        const auto uncut = secondsToRead (chapter);
        const auto spacing = chapter.length() / (cuts + 1);

        for (int cut = cuts; cut > 0; --cut)
            chapter.replaceRange (cut * spacing, cut * spacing + 100, -1, 0, 0, false);

        reportTarget (state, { "Reading an hour with 2,000 cuts / uncut", "s", secondsToRead (chapter), uncut, 2.0 });
    }
}

void buildingAPyramid (benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto sox = runProgram ({ "sox", hourLongTake().getFullPathName(), "-n", "stats" }).cpuSeconds;
        reportTarget (state, { "Building a pyramid / sox stats", "s", secondsToBuildPyramid(), sox, 2.0 });
    }
}

void readingACachedPyramid (benchmark::State& state)
{
    Chapter chapter;
    test::addTake (chapter, hourLongTake());

    for (auto _ : state)
    {
        const auto cached = cpuSecondsOf ([] { Peaks().readCache (hourLongTake()); });
        reportTarget (state, { "Reading a cached pyramid / building it", "s", cached, secondsToBuildPyramid(), 0.05 });
    }
}

BENCHMARK (readingManyCuts)->Iterations (1);
BENCHMARK (buildingAPyramid)->Iterations (1);
BENCHMARK (readingACachedPyramid)->Iterations (1);
} // namespace
} // namespace bv::bench
