/*
 * Names the files for rendered audio, turns a buffer into a take, and lays a take over a stretch
 * of the chapter. A name joins the project's id, drawn when first needed, to a counter that rises
 * with each try. Adding a take lays no segment, so a caller passes the index it got to
 * layInRenderedTake() as a second step.
 */
#include "operations/RenderedTake.h"

#include "operations/RenderWriter.h"
#include "platform/UserFolders.h"

namespace bv
{
namespace
{
int64 drawProjectId (const Chapter& chapter)
{
    // The address tells apart two chapters that ask within the same tick.
    const auto address = reinterpret_cast<juce::pointer_sized_int> (&chapter.projectId);
    juce::Random random (juce::Time::getHighResolutionTicks() ^ address);
    int64 id = 0;

    // The shift clears the sign bit, so an id is never negative. Zero stands for no id yet, so it
    // is drawn again.
    while (id == 0)
        id = static_cast<int64> (static_cast<juce::uint64> (random.nextInt64()) >> 1);

    return id;
}

int64 projectIdOf (const Chapter& chapter)
{
    // If two threads both find zero, only the first exchange takes effect, and both return the id
    // that was stored.
    if (int64 none = 0; chapter.projectId == none)
        chapter.projectId.compare_exchange_strong (none, drawProjectId (chapter));

    return chapter.projectId;
}
} // namespace

juce::File nextIntermediate (const Chapter& chapter, const juce::File& folder)
{
    constexpr int maxAttempts = 10000;
    constexpr int sequenceDigits = 4;

    // A folder that cannot be made shows when the file cannot be opened.
    folder.createDirectory();
    const juce::String id (projectIdOf (chapter));

    for (int attempt = 0; attempt < maxAttempts; ++attempt)
    {
        // Number 7 gives 0007. A name that is already on disk uses up its number.
        const auto sequence = juce::String (++chapter.renderSeq).paddedLeft ('0', sequenceDigits);

        if (const auto file = folder.getChildFile (id + "-" + sequence + ".wav"); ! file.exists())
            return file;
    }

    return folder.getNonexistentChildFile (id, ".wav", true);
}

juce::File intermediatesFolder (const juce::String& name)
{
    const auto folder = applicationDataFolder().getChildFile (name);
    folder.createDirectory();
    return folder;
}

int addRenderedTake (Chapter& chapter, const juce::File& folder, const juce::AudioBuffer<float>& audio,
                     juce::String& error, const char* noun)
{
    RenderWriter writer (chapter, folder, audio.getNumChannels(), { noun, noun });
    return writer.openedOk (error) && writer.write (audio, error) ? writer.addToChapter (error) : -1;
}

SampleRange withFadeRoom (const SampleReader& chapter, SampleRange stretch)
{
    const auto room = chapter.samplesIn (Chapter::keptAroundSeconds);
    return chapter.clamp (stretch.start - room, stretch.end + room);
}

void layInRenderedTake (Chapter& chapter, SampleRange replaced, int take, int64 start, int64 len)
{
    const std::scoped_lock hold (chapter.lock);
    // Judged before the replacement changes the list. One raw segment is enough to mark the new
    // one raw, and so is an empty chapter, for which all_of alone would answer true.
    const auto allMastered = ! chapter.segments.empty() && std::ranges::all_of (chapter.segments, &Segment::mastered);
    chapter.replaceRange (replaced.start, replaced.end, take, start, len, allMastered);
}
} // namespace bv
