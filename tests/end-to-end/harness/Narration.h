#pragma once

#include "end-to-end/harness/Booth.h"
#include "end-to-end/harness/Home.h"
#include "end-to-end/harness/Quilo.h"

#include <gtest/gtest.h>

namespace bv::test
{
/** A narrator in a booth, in front of the program as it opens for the first time. */
class Narration : public testing::Test
{
protected:
    /** See Booth for the latency and the server. */
    explicit Narration (const char* usersLatencyMs = nullptr, SoundServer = SoundServer::pulseAudio);

    /** Starts the program, in place of any that runs. */
    void launch() { quilo.emplace (desktop); }

    /** Presses the key that begins a take, and returns once its audio reaches the disk. */
    void beginTake (const juce::String& key = "r");

    /** How much of the running take is in its file. */
    int64 recorded() const;

    /** Says nothing until the take has grown by this much. */
    void pause (double seconds);

    /** Records a take, keeps it, and answers the chapter as it then is. */
    StoredChapter record (const juce::String& text);

    /** Does something to the chapter, and answers it once the session has been autosaved. */
    StoredChapter edit (const std::function<void()>& action);

    StoredChapter press (const juce::String& key)
    {
        return edit ([&] { quilo->press (key); });
    }

    /** Expects this audio to have come from the microphone in one piece, sample for sample. */
    void expectTheMicrophoneHeard (std::span<const float>);

    /** Closes the window and saves. Expects a clean exit that leaves no session open, and answers the new project. */
    StoredChapter saveAndQuit();

    static constexpr auto projectName = "Chapter one.quiloproj";
    static constexpr int takeHeaderBytes = 104;
    static constexpr int takeBytesPerFrame = 2 * 3;

    const char* const usersLatency;
    const SoundServer soundServer;
    const Desktop desktop;
    Booth booth { usersLatency, soundServer };
    std::optional<Quilo> quilo;
    juce::File session; ///< That of the first run.
    juce::File take;    ///< The latest.
};
} // namespace bv::test
