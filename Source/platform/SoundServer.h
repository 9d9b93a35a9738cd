#pragma once

#include <juce_core/juce_core.h>

// A desktop's sound server, as ALSA's default device reaches it.

namespace bv
{
/** How much output the sound server is asked to hold for the program's streams, unless the user has chosen otherwise.
    Through ALSA the program reads one block of input for each block of output. So when a busy machine lets the output
    run dry for longer than the server holds, the input falls behind by the difference, for good.
*/
inline constexpr int safeSoundServerLatencyMs = 300;

/** Asks the sound server for safeSoundServerLatencyMs, unless the user has asked it for a latency of their own. Call at
    start-up, before any thread, as it sets the environment.
*/
void askTheSoundServerForASafeLatency();

/** The output latency that the sound server has been asked for, in milliseconds; 0 when none or an unusable one. */
int soundServerLatencyMs();

/** The sound servers that ALSA's devices can play through. */
enum class SoundServer
{
    none,
    pulseAudio,
    pipeWire
};

/** The sound server that the ALSA device which the framework lists by this name plays (or, as an input, records)
    through, following the devices and slaves that lead to it. Reads ALSA's settings: for the message thread, not for
    the audio thread.
*/
SoundServer soundServerBehind (const juce::String& alsaDeviceName, bool asInput);

/** How much of the output this sound server holds beyond the buffers that the ALSA device reports, in milliseconds. */
int soundServerHoldsMs (SoundServer);
} // namespace bv
