/*
 * Keeps a chapter's mastered stretches as JSON beside its flat copy, and marks them again when
 * that copy is opened. Both ways work under the chapter's lock, so the segments stay put while
 * positions are counted or marked.
 */
#include "window/Sidecar.h"

#include "platform/AudioReaders.h"
#include "platform/FileReplacement.h"
#include "platform/Json.h"
#include "project/FolderLayout.h"

namespace bv
{
namespace
{
juce::var describe (const Chapter& chapter)
{
    const std::scoped_lock hold (chapter.lock);
    juce::Array<juce::var> ranges;
    double position = 0.0;

    for (const auto& segment : chapter.segments)
    {
        // Position must advance over unmastered segments too: lengths 100 and 50, with only the
        // second mastered, give one range from 100 to 150.
        const auto from = std::exchange (position, position + static_cast<double> (segment.len));

        if (segment.mastered)
            ranges.add (jsonObject ({ { "from", from }, { "to", position } }));
    }

    return jsonObject ({ { "rate", chapter.rate }, { "mastered", ranges } });
}
} // namespace

void writeSidecar (const Chapter& chapter, const juce::File& audioFile)
{
    constexpr bool allOnOneLine = true;
    const auto sidecar = sidecarFor (audioFile);

    if (sidecar == juce::File())
        return;

    if (! replaceFileWithText (sidecar, juce::JSON::toString (describe (chapter), allOnOneLine)))
        sidecar.deleteFile();
}

void applySidecar (Chapter& chapter, const juce::File& audioFile)
{
    const auto json = readJsonFile (sidecarFor (audioFile));
    const auto* ranges = json["mastered"].getArray();

    if (ranges == nullptr)
        return;

    const std::scoped_lock hold (chapter.lock);
    const auto length = static_cast<double> (chapter.length());
    const double sidecarRate = json["rate"];
    // Stored 96000 at 48000 Hz becomes 88200 in a chapter at 44100 Hz. An implausible rate leaves
    // positions unscaled.
    const auto scale = isPlausibleSampleRate (sidecarRate) ? chapter.rate / sidecarRate : 1.0;

    // NaN is caught first, as clamp would let it through to llround.
    const auto toPosition = [&] (double stored) -> int64
    { return std::isnan (stored) ? 0 : std::llround (std::clamp (std::trunc (stored) * scale, 0.0, length)); };

    for (const auto& range : *ranges)
        chapter.markRangeMastered (toPosition (range["from"]), toPosition (range["to"]));
}
} // namespace bv
