/*
 * Stages sessions as a crash would leave them and checks what is offered and restored. A session
 * is made of an autosaved chapter, a note about a running take, or both, always with real WAV
 * files beside it. findRecoverable decides whether it is offered, interruptedTake reads the note,
 * and restoreInterruptedTake adds the take to a chapter. Two of the tests search the same projects
 * folder, so the first must clear its session away before the second begins.
 */
#include "project/ChapterFile.h"
#include "project/InterruptedTake.h"
#include "project/Session.h"
#include "selftest/review/Review.h"

// What a crash leaves behind is offered back with the take that was running, and only once.

namespace bv::selftest
{
namespace
{
using namespace projectfiles;

/** Leaves an autosaved chapter in the session: the first second of a take. */
void autosaveOneSecond (Report& report, const juce::File& session, double takeSeconds)
{
    Chapter chapter;
    appendTake (report, chapter, writeToneWav (report, session.getChildFile ("take1.wav"), takeSeconds));
    // The cut comes after the take is added and before the save, so the saved chapter holds one
    // second while the WAV keeps its full takeSeconds.
    chapter.truncate (oneSecond);

    juce::String error;
    const auto saved = saveChapter (chapter, session, session.getFileNameWithoutExtension(), error);
    report.require (saved, error);
}

void aCrashInMidTake (Report& report, const juce::File& session)
{
    autosaveOneSecond (report, session, 2.0);
    const auto running = writeToneWav (report, session.getChildFile ("take2.wav"), 3.0);
    // The take is noted at one second, exactly where the autosaved chapter ends. Restoring its
    // three seconds there must give four in all.
    noteRecording (session, running, oneSecond, oneSecond);

    // Kept in a variable because restoring removes the note from the session, and the second
    // attempt below needs the same details again.
    const auto noted = interruptedTake (session);
    report.check (holdsAudio (noted.take) && noted.take == running && noted.at == oneSecond,
                  "the note names the take and where it was going");

    Reopened recovered (session);
    auto& chapter = recovered.chapter;
    report.check (chapter.length() == oneSecond, "recovered as before, the chapter stops at the punch");

    const auto restored = restoreInterruptedTake (chapter, noted);
    const auto length = chapter.length();
    report.check (restored && length == 4 * oneSecond, "and the take that was running is put back after it: {} samples",
                  length);
    // The second call gets the details still held in memory, so it has to refuse by itself even
    // though its caller has not noticed that the note is gone.
    report.check (! restoreInterruptedTake (chapter, noted) && ! session.getChildFile (recordingNoteName).exists()
                      && chapter.length() == length,
                  "once, not twice: the note is gone and the take is not doubled");
}

void aCrashInTheFirstTake (Report& report, const juce::File& projects)
{
    const auto session = projects.getChildFile ("Session first.quiloproj");
    // No chapter is saved here: the note and the WAV are all that the search has to go by.
    noteRecording (session, writeToneWav (report, session.getChildFile ("take1.wav"), 2.0, interfaceRate), 0, 0);
    report.check (findRecoverable (projects, {}) == session,
                  "a session whose only work is an interrupted first take is offered back, where it used to be passed "
                  "over for having no chapter.json");

    // A fresh chapter has to take on the rate of the restored take. Two seconds at 48 kHz are
    // 96000 samples, which would last longer if the chapter stayed at 44.1.
    Chapter chapter;
    const auto restored = restoreInterruptedTake (chapter, interruptedTake (session));
    report.check (restored && chapter.length() == samplesIn (2.0, interfaceRate)
                      && isWithin (chapter.rate, interfaceRate, 1.0),
                  "and it comes back whole, at the rate it was recorded at: {} at {}", chapter.length(), chapter.rate);

    // The next test searches this folder too, and expects to find its own session first and then
    // nothing.
    session.deleteRecursively();
}

void anOfferDeclined (Report& report, const juce::File& projects)
{
    const auto session = projects.getChildFile ("Session declined.quiloproj");
    autosaveOneSecond (report, session, 1.0);
    report.check (findRecoverable (projects, {}) == session, "a crashed session is offered");

    // Closing must withdraw the offer without touching the takes, so the next check looks for
    // both: an empty search result and the WAV still on disk.
    closeSession (session);
    report.check (findRecoverable (projects, {}) == juce::File() && session.getChildFile ("take1.wav").existsAsFile(),
                  "and once declined it is not offered again, with its takes left where they are");
}
} // namespace

void crashedSessions (Report& report, const ScratchFolder& scratch)
{
    aCrashInMidTake (report, scratch / "Session crashed.quiloproj");
    aCrashInTheFirstTake (report, scratch / "Project files");
    anOfferDeclined (report, scratch / "Project files");
}
} // namespace bv::selftest
