/*
 * Checks which sound server an ALSA device ends up at, and which latency that server is asked for.
 * The first test writes each of the settings below to a file, points ALSA at it and looks devices
 * up by name and direction. The second sets the environment variable that a user may have set and
 * compares the latency in force afterwards. Both hand their settings over through the environment,
 * so they work on the state of the whole process.
 */
#include "platform/SoundServer.h"
#include "support/ScratchFolder.h"
#include "support/Variable.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
// A desktop's own settings, on which ALSA's default device is the sound server.
constexpr auto desktop = R"alsa(
pcm.!default { type pulse hint { show on description "Default ALSA Output (currently PulseAudio Sound Server)" } }
pcm.pulse { type pulse hint { show on description "PulseAudio Sound Server" } }
pcm.card { type hw card 0 hint { show on description "Studio Interface, USB Audio" } }
)alsa";

// Each way on its own, and a converter in front of the server, none of them listed.
constexpr auto split = R"(
pcm.pulse { type pulse }
pcm.!default { type asym capture.pcm { type plug slave.pcm "pulse" } playback.pcm { type hw card 0 } }
)";

// A desktop on the other server, as its ALSA plugin sets it up.
constexpr auto pipeWire = R"alsa(
pcm.!default { type pipewire playback_node "-1" capture_node "-1"
               hint { show on description "Default ALSA Output (currently PipeWire Media Server)" } }
pcm.pipewire { type pipewire hint { show on description "PipeWire Sound Server" } }
)alsa";

// Slaves that are definitions of their own, given by name, and channels shared out among several slaves.
constexpr auto slaves = R"alsa(
pcm_slave.server { pcm "pipewire" rate 48000 }
pcm_slave.indirect "server"
pcm_slave.card { pcm { type hw card 0 } }
pcm.pipewire { type pipewire }
pcm.pulse { type pulse }
pcm.named { type rate slave "server" hint { show on description "Named Slave" } }
pcm.twice { type plug slave "indirect" hint { show on description "Slave Of A Slave" } }
pcm.card { type plug slave card hint { show on description "Card Slave" } }
pcm.both { type multi slaves.a.pcm "hw:0" slaves.a.channels 1 slaves.b.pcm pulse slaves.b.channels 1
           bindings.0 { slave a channel 0 } bindings.1 { slave b channel 0 } hint { show on description "Multi" } }
pcm.cards { type multi slaves.a { pcm { type hw card 0 } channels 1 } bindings.0 { slave a channel 0 }
            hint { show on description "Multi Of Cards" } }
pcm.loop { type plug slave.pcm "loop" hint { show on description "Loop" } }
)alsa";

// With names to compare, a failed case prints the servers and not bare numbers.
const char* nameOf (SoundServer server)
{
    return server == SoundServer::pulseAudio ? "PulseAudio" : server == SoundServer::pipeWire ? "PipeWire" : "none";
}

TEST (SoundServer, TheDevicesThatReachItAreFoundInAlsasSettings)
{
    constexpr auto none = SoundServer::none, pulse = SoundServer::pulseAudio, pw = SoundServer::pipeWire;
    // `split` shows why the direction counts: its default device records through a converter from
    // PulseAudio but plays on the card. In `slaves`, "Slave Of A Slave" goes from `indirect` to
    // `server` to the `pipewire` device, "Multi" counts because one of its two slaves is a server,
    // and "Loop" names itself, so the search has to end there with none.
    const struct
    {
        const char* settings;
        const char* device;
        bool asInput;
        SoundServer reaches;
    } cases[] {
        { desktop, "Default ALSA Output (currently PulseAudio Sound Server)", false, pulse },
        { desktop, "Default ALSA Output (currently PulseAudio Sound Server)", true, pulse },
        { desktop, "PulseAudio Sound Server", false, pulse },
        { desktop, "Studio Interface, USB Audio", false, none },
        { desktop, "Nothing of that name", false, none },
        { split, "Default ALSA Input", true, pulse },
        { split, "Default ALSA Output", false, none },
        { split, "Pulseaudio output", false, pulse },
        { "", "Default ALSA Output", false, none },
        { pipeWire, "Default ALSA Output (currently PipeWire Media Server)", false, pw },
        { pipeWire, "Default ALSA Output (currently PipeWire Media Server)", true, pw },
        { pipeWire, "PipeWire Sound Server", false, pw },
        { slaves, "Named Slave", false, pw },
        { slaves, "Slave Of A Slave", true, pw },
        { slaves, "Card Slave", false, none },
        { slaves, "Multi", false, pulse },
        { slaves, "Multi Of Cards", false, none },
        { slaves, "Loop", false, none },
    };

    // Declared outside the loop, so that the earlier files remain and each number gives a path
    // that ALSA has not read.
    const ScratchFolder folder;
    int number = 0;

    for (const auto& [settings, device, asInput, reaches] : cases)
    {
        // ALSA reads its settings again when their file is another.
        const auto file = folder / ("alsa" + juce::String (++number) + ".conf");
        file.replaceWithText (settings);
        // Named, so that it lives until the end of the turn, past the lookup below.
        const Variable alsaSettings ("ALSA_CONFIG_PATH", file.getFullPathName().toRawUTF8());

        EXPECT_STREQ (nameOf (soundServerBehind (device, asInput)), nameOf (reaches))
            << device << (asInput ? " in" : " out");
    }
}

TEST (SoundServer, ASafeLatencyIsAskedForUnlessTheUserHasChosenOne)
{
    // Unset and empty both count as no choice and get the safe value. "40" stays in force, and
    // "forty", which gives 0 when read as a number, is not replaced by the safe value either.
    for (const auto& [own, inForce] : { std::pair<const char*, int> { nullptr, safeSoundServerLatencyMs },
                                        { "40", 40 },
                                        { "forty", 0 },
                                        { "", safeSoundServerLatencyMs } })
    {
        const Variable latency ("PULSE_LATENCY_MSEC", own);
        askTheSoundServerForASafeLatency();
        EXPECT_EQ (soundServerLatencyMs(), inForce) << (own != nullptr ? own : "unset");
    }
}
} // namespace
} // namespace bv::test
