/*
 * Drives the program by its keys and dialogs, and follows takes and edits by the files that it
 * writes.
 */
#include "end-to-end/harness/Narration.h"

#include "platform/UserFolders.h"
#include "project/InterruptedTake.h"

namespace bv::test
{
Narration::Narration (const char* usersLatencyMs, SoundServer server)
    : usersLatency (usersLatencyMs),
      soundServer (server)
{
    // The home is emptied before the launch, so that the first open session found is the one that
    // this run has made.
    emptyHome();
    launch();
    quilo->waitUntilFree();
    session = openSessions()[0];
}

void Narration::beginTake (const juce::String& key)
{
    quilo->press (key);
    quilo->waitFor ("the take to begin",
                    [this, previous = take]
                    {
                        take = projectfiles::interruptedTake (session).take;
                        return take != previous && recorded() > 0;
                    });
}

int64 Narration::recorded() const
{
    // With a header of 104 bytes and 6 bytes a frame, a file of 6104 bytes holds 1000 frames. A
    // file that is not there yet gives a negative number, so beginTake() goes on waiting.
    return (take.getSize() - takeHeaderBytes) / takeBytesPerFrame;
}

void Narration::pause (double seconds)
{
    const auto end = recorded() + samplesIn (seconds);
    quilo->waitFor ("the take to grow", [&] { return recorded() >= end; });
}

StoredChapter Narration::record (const juce::String& text)
{
    beginTake();
    booth.say (text);
    pause (0.5);
    return press ("Return");
}

StoredChapter Narration::edit (const std::function<void()>& action)
{
    // Read before the action, so that no autosave can slip in between. The action must change the
    // audio or how much of it is mastered, or the condition below never comes true.
    const StoredChapter before (session);
    action();
    quilo->waitFor ("an autosave", [&] { return StoredChapter (session) != before; });
    return StoredChapter (session);
}

void Narration::expectTheMicrophoneHeard (std::span<const float> audio)
{
    quilo->waitFor ("the microphone to have heard it", [&] { return contains (booth.heardByMicrophone(), audio); });
}

StoredChapter Narration::saveAndQuit()
{
    quilo->close (Quilo::Answer::firstButton);
    quilo->choose ("Save the project", projectName);

    EXPECT_EQ (quilo->waitForTheEnd(), 0);
    EXPECT_TRUE (openSessions().isEmpty());
    return StoredChapter (projectsFolder().getChildFile (projectName));
}
} // namespace bv::test
