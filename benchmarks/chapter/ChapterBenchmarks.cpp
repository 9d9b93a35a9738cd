/*
 * Times the reading of a heavily cut chapter, and the building and loading of a take's peak
 * pyramid. Each target pairs a measured time with a reference time and the ratio allowed between
 * them.
 */
#include "benchmarks/support/Narration.h"
#include "benchmarks/support/Program.h"
#include "benchmarks/support/Target.h"
#include "platform/AudioReaders.h"
#include "support/TestAudio.h"

namespace bv::bench
{
namespace
{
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

/** The cuts fall in speech and in pauses, so that joins get both short and long fades. */
Target readingManyCuts()
{
    constexpr int cuts = 2000;

    Chapter chapter;
    appendRecording (chapter, narration (60));
    // Taken before the loop below, which cuts this same chapter.
    const auto uncut = secondsToRead (chapter);
    const auto spacing = chapter.length() / (cuts + 1);

    // Cutting from the back leaves the positions still to come unmoved. An hour at 44.1 kHz puts
    // the cuts about 79,340 samples apart, or 1.8 seconds.
    for (int cut = cuts; cut > 0; --cut)
        chapter.replaceRange (cut * spacing, cut * spacing + 100, -1, 0, 0, false);

    return { "Reading an hour with 2,000 cuts / uncut", "s", secondsToRead (chapter), uncut, 2.0 };
}

Targets pyramids()
{
    const auto take = narration (60);
    const auto reader = openAudioFile (take);
    // This comes first so that a cache is there for readCache below, which would otherwise fail
    // the requirement.
    Peaks::forTake (take, *reader);

    const auto sox = runProgram ({ "sox", take.getFullPathName(), "-n", "stats" }).cpuSeconds;
    const auto building = cpuSecondsOf ([&] { Peaks().buildFrom (*reader); });
    const auto cached = cpuSecondsOf ([&] { require (Peaks().readCache (take), "The pyramid was not cached"); });

    return { { "Building a pyramid / sox stats", "s", building, sox, 2.0 },
             { "Reading a cached pyramid / building it", "s", cached, building, 0.05 } };
}

QUILO_TARGET (readingManyCuts);
QUILO_TARGET (pyramids);
} // namespace
} // namespace bv::bench
