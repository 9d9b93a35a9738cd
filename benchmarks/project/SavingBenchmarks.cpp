#include "benchmarks/support/Target.h"
#include "project/ChapterFile.h"
#include "support/ScratchFolder.h"

namespace bv::bench
{
namespace
{
/** Building the tree twice, by way of its text, would more than double the cost. */
void savingManySegments (benchmark::State& state)
{
    const test::ScratchFolder session;
    Chapter chapter;
    juce::String error;

    for (int i = 0; i < 5000; ++i)
        chapter.segments.push_back ({ i % 7, i * 100'000, 95'000 });

    for (auto _ : state)
    {
        const auto once = cpuSecondsOf ([&] { chapter.toJson ("Title"); }, 10);
        const auto saving = cpuSecondsOf ([&] { saveChapter (chapter, session.folder, "Title", error); }, 10);
        reportTarget (state,
                      { "Saving 5,000 segments / making their JSON once", "ms", 1000 * saving, 1000 * once, 1.5 });
    }
}

BENCHMARK (savingManySegments)->Iterations (1);
} // namespace
} // namespace bv::bench
