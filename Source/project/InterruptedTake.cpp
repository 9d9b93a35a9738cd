/*
 * Keeps a small JSON note in the session folder while a take is being recorded, and uses it after
 * a crash to put that take back into the chapter. noteRecording() writes the note and
 * clearRecording() deletes it. interruptedTake() turns it into an Interrupted, which
 * restoreInterruptedTake() checks against the disk and the chapter before it changes anything.
 */
#include "project/InterruptedTake.h"

#include "chapter/ChapterRate.h"
#include "platform/AudioReaders.h"
#include "platform/FileReplacement.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#include "project/FolderLayout.h"

namespace bv::projectfiles
{
namespace
{
/** A damaged note may hold any number, or none. */
int64 positionFrom (double value)
{
    constexpr double beyondAnyChapter = 1.0e15;
    // NaN would pass through the clamp, and casting it is undefined, so it is caught first. An
    // infinite value ends at the limit, which int64 holds easily.
    return std::isnan (value) ? 0 : static_cast<int64> (std::clamp (value, -beyondAnyChapter, beyondAnyChapter));
}
} // namespace

void noteRecording (const juce::File& session, const juce::File& take, int64 at, int64 to)
{
    if (session == juce::File() || ! session.createDirectory())
        return;

    const auto note = jsonObject ({ { "take", take.getFileName() },
                                    { "at", static_cast<double> (at) },
                                    { "to", static_cast<double> (to) },
                                    { "track", 0 } });

    // Better a take without a note than no take.
    std::ignore = replaceFileWithText (session.getChildFile (recordingNoteName), toJsonText (note));
}

void clearRecording (const juce::File& session)
{
    if (session != juce::File())
        session.getChildFile (recordingNoteName).deleteFile();
}

Interrupted interruptedTake (const juce::File& session)
{
    if (! session.isDirectory())
        return {};

    const auto note = readJsonFile (session.getChildFile (recordingNoteName));
    // Path separators are stripped, so "../take3.wav" becomes "..take3.wav" and is looked for in
    // the session itself.
    const auto name = juce::File::createLegalFileName (note["take"].toString());

    if (name.isEmpty())
        return {};

    return { childNamed (session, name), positionFrom (note["at"]), positionFrom (note["to"]),
             static_cast<int> (positionFrom (note["track"])) };
}

bool holdsAudio (const juce::File& take)
{
    const auto reader = openAudioFile (take);
    return reader != nullptr && reader->lengthInSamples > 0;
}

bool restoreInterruptedTake (Chapter& chapter, const Interrupted& interrupted)
{
    constexpr int64 smallestWavHeaderBytes = 44;
    const auto& file = interrupted.take;

    if (! file.existsAsFile() || file.getSize() <= smallestWavHeaderBytes)
        return false;

    auto reader = openAudioFile (file);
    const auto length = reader != nullptr ? reader->lengthInSamples : 0;

    // A file that would not open counts as length 0, so the reader is not null below this check.
    if (length <= 0 || chapter.takeFiles().contains (file))
    {
        clearRecording (file.getParentDirectory());
        return false;
    }

    // The peaks are made before the lock is taken, so that nobody waits for the chapter meanwhile.
    auto peaks = Peaks::forTake (file, *reader);
    const std::scoped_lock hold (chapter.lock);
    // The sample rate must be read here, because the next step moves the reader away.
    adoptFormat (chapter, reader->sampleRate, peaks->channels);

    const auto take = chapter.addTake (file, std::move (reader), std::move (peaks));
    chapter.replaceRange (interrupted.at, interrupted.to, take, 0, length, false);
    return true;
}
} // namespace bv::projectfiles
