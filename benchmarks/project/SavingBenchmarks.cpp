#include "benchmarks/support/EditList.h"
#include "benchmarks/support/Target.h"
#include "platform/FileReplacement.h"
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

QUILO_TARGET (savingManySegments);
} // namespace
} // namespace bv::bench
