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

TEST (SoundServer, TheDevicesThatReachItAreFoundInAlsasSettings)
{
    const struct
    {
        const char* settings;
        const char* device;
        bool asInput, reaches;
    } cases[] {
        { desktop, "Default ALSA Output (currently PulseAudio Sound Server)", false, true },
        { desktop, "Default ALSA Output (currently PulseAudio Sound Server)", true, true },
        { desktop, "PulseAudio Sound Server", false, true },
        { desktop, "Studio Interface, USB Audio", false, false },
        { desktop, "Nothing of that name", false, false },
        { split, "Default ALSA Input", true, true },
        { split, "Default ALSA Output", false, false },
        { split, "Pulseaudio output", false, true },
        { "", "Default ALSA Output", false, false },
    };

    const ScratchFolder folder;
    int number = 0;

    for (const auto& [settings, device, asInput, reaches] : cases)
    {
        // ALSA reads its settings again when their file is another.
        const auto file = folder / ("alsa" + juce::String (++number) + ".conf");
        file.replaceWithText (settings);
        const Variable alsaSettings ("ALSA_CONFIG_PATH", file.getFullPathName().toRawUTF8());

        EXPECT_EQ (playsThroughTheSoundServer (device, asInput), reaches) << device << (asInput ? " in" : " out");
    }
}

TEST (SoundServer, ASafeLatencyIsAskedForUnlessTheUserHasChosenOne)
{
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
