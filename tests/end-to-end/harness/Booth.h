#pragma once

#include "end-to-end/harness/Process.h"
#include "end-to-end/harness/Samples.h"
#include "platform/SoundServer.h"
#include "support/ScratchFolder.h"

#include <list>

namespace bv::test
{
/** A microphone in a quiet room and a pair of speakers, on a private PulseAudio server, or a private PipeWire server
    with its session manager, which speaks PulseAudio's protocol too. While this lives they are the only sound card
    that a program started by the test can find, through ALSA's default device as a desktop with that server sets it
    up. It runs in real time.
*/
class Booth
{
public:
    /** A program started by the test asks the server for a latency of its own, unless the user has chosen this one. */
    explicit Booth (const char* usersLatencyMs = nullptr, SoundServer = SoundServer::pulseAudio);
    ~Booth();

    /** Whether scripts/setup has unpacked this server here. */
    static bool canRun (SoundServer);

    /** Returns once the microphone has heard all of it. */
    void say (const juce::String& text) const;

    /** Everything since the booth was made. The speakers also play each take as it is being read. */
    Samples heardByMicrophone() const { return captured ("microphone"); }
    Samples playedBySpeakers() const { return captured ("speakers"); }

    /** The sound server dies without a word. */
    void killServer() { server.kill(); }

private:
    void startTheSessionManager();
    void startCapturing (const juce::String& sink);
    Samples captured (const juce::String& sink) const;

    const ScratchFolder files;
    const SoundServer kind;
    Process server;
    std::list<Process> clients;
};
} // namespace bv::test
