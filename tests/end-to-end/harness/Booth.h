#pragma once

#include "end-to-end/harness/Process.h"
#include "end-to-end/harness/Samples.h"
#include "support/ScratchFolder.h"

#include <list>

namespace bv::test
{
/** A microphone in a quiet room and a pair of speakers, on a private PulseAudio server. While this lives they are the
    only sound card that a program started by the test can find. It runs in real time.
*/
class Booth
{
public:
    /** A program started by the test asks the server for a latency of its own, unless the user has chosen this one. */
    explicit Booth (const char* usersLatencyMs = nullptr);
    ~Booth();

    /** Returns once the microphone has heard all of it. */
    void say (const juce::String& text) const;

    /** Everything since the booth was made. The speakers also play each take as it is being read. */
    Samples heardByMicrophone() const { return captured ("microphone"); }
    Samples playedBySpeakers() const { return captured ("speakers"); }

    /** The sound server dies without a word. */
    void killServer() { server.kill(); }

private:
    void startCapturing (const juce::String& sink);
    Samples captured (const juce::String& sink) const;

    const ScratchFolder files;
    Process server;
    std::list<Process> clients;
};
} // namespace bv::test
