#include "benchmarks/support/EditList.h"
#include "benchmarks/support/Target.h"
#include "platform/FileReplacement.h"
#include "platform/Json.h"
#include "project/ChapterFile.h"
#include "support/ScratchFolder.h"

namespace bv::bench
{
namespace
{
/** Building the tree twice, by way of its text, would about double the cost. */
Target savingManySegments()
{
    const test::ScratchFolder session;
    Chapter chapter;
    chapter.segments = muchEdited (180, 5000);

    juce::String error;
    const auto save = [&] { require (saveChapter (chapter, session.folder, "Title", error), error); };
    const auto writeJson = [&]
    { require (replaceFileWithText (session / "once.json", chapter.toJson ("Title")), "Could not write"); };

    return { "Saving 5,000 segments / making and writing their JSON once", "ms", 1000.0 * cpuSecondsOf (save, 10),
             1000.0 * cpuSecondsOf (writeJson, 10), 1.5 };
}

/** As after mastering every other segment of three hours: a take a master, each recording the raw run that it
    masters and the copies of its neighbours that it keeps. Positions and lengths are whole numbers held as doubles.
*/
Target writingTheTextOfManyMasters()
{
    constexpr int64 keptSamples = 2646;

    Chapter chapter;
    chapter.segments = muchEdited (180, 5000);

    for (std::size_t i = 1; i < chapter.segments.size(); i += 2)
    {
        const auto& raw = chapter.segments[i];
        auto take = std::make_unique<Take>();
        take->file = juce::File ("/masters/" + juce::String (i) + ".wav");
        take->mastersOf = { { 0, raw.start - keptSamples, keptSamples, true, 1.0f },
                            raw,
                            { 0, raw.start + raw.len, keptSamples, true, 1.0f } };
        take->length = totalLength (take->mastersOf);
        chapter.takes.push_back (std::move (take));
    }

    const auto tree = chapter.toJsonTree ("Title");
    const auto ours = [&] { benchmark::DoNotOptimize (toJsonText (tree)); };
    const auto framework = [&] { benchmark::DoNotOptimize (juce::JSON::toString (tree, false)); };

    return { "The text of 5,000 segments and 2,500 masters / the framework's writing of it", "ms",
             1000.0 * cpuSecondsOf (ours, 10), 1000.0 * cpuSecondsOf (framework, 10), 0.5 };
}

QUILO_TARGET (savingManySegments);
QUILO_TARGET (writingTheTextOfManyMasters);
} // namespace
} // namespace bv::bench
