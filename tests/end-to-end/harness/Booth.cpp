#include "end-to-end/harness/Booth.h"

#include "end-to-end/harness/Waiting.h"

#include <cstdlib>

namespace bv::test
{
namespace
{
/** The test's PULSE_SERVER, at which nothing else listens. */
juce::File serverSocket()
{
    return juce::String (std::getenv ("PULSE_SERVER")).fromFirstOccurrenceOf ("unix:", false, false);
}

/** The test's ALSA_CONFIG_PATH, which is otherwise empty. */
juce::File alsaSettingsFile()
{
    return juce::String (std::getenv ("ALSA_CONFIG_PATH"));
}

/** The machine's own PulseAudio, or else the one that scripts/setup has unpacked. */
juce::StringArray pulseAudio()
{
    const juce::File unpacked (QUILO_UNPACKED_PULSEAUDIO);

    if (! unpacked.isDirectory())
        return { "pulseaudio" };

    const auto folderOf = [&] (const char* library) {
        return unpacked.findChildFiles (juce::File::findFiles, true, library)[0].getParentDirectory().getFullPathName();
    };
    const auto modules = folderOf ("module-null-sink.so");

    return { "LD_LIBRARY_PATH=" + folderOf ("libpulsecore-*.so") + ":" + modules,
             unpacked.getChildFile ("usr/bin/pulseaudio").getFullPathName(), "--dl-search-path=" + modules };
}

/** It loads no driver, reads no settings and joins no message bus, so a desktop's own sound never notices it. */
juce::StringArray serverCommand (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    juce::StringArray command { "env",
                                "-i",
                                "PATH=/usr/bin:/bin",
                                "HOME=" + path,
                                "XDG_RUNTIME_DIR=" + path,
                                "PULSE_CONFIG=/dev/null",
                                "DBUS_SESSION_BUS_ADDRESS=disabled:" };

    command.addArray (pulseAudio());
    command.addTokens ("-n --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes --realtime=no --high-priority=no",
                       false);

    for (const juce::String sink : { "speakers", "microphone" })
        command.add ("--load=module-null-sink format=float32le rate=44100 channels=1 norewinds=1 sink_name=" + sink);

    command.add ("--load=module-native-protocol-unix auth-anonymous=1 socket="
                 + serverSocket().getFullPathName().quoted());
    return command;
}

// The playback stream is not restarted after running dry, which would drop what was on its way.
constexpr auto alsaSettings = R"(pcm.default {
    type asym
    capture.pcm { type pulse device microphone.monitor }
    playback.pcm { type pulse device speakers handle_underrun false }
})";
} // namespace

Booth::Booth (const char* usersLatencyMs) : server (serverCommand (files.folder), files / "server.log")
{
    waitFor ("the sound server",
             [this]
             {
                 if (server.outcome())
                     throw std::runtime_error ((files / "server.log").loadFileAsString().toStdString());

                 return tryToRun ({ "pactl", "info" });
             });

    alsaSettingsFile().replaceWithText (alsaSettings);

    startCapturing ("microphone");
    startCapturing ("speakers");

    // White noise at -67 dB. Since it never repeats, every stretch of a take has one place in what was heard. It is
    // sent far ahead, because a gap in it would be digital silence, which the program warns of.
    clients.emplace_back (
        juce::StringArray { "pacat", "--device=microphone", "--volume=6000", "--latency-msec=20000", "/dev/urandom" },
        files / "room.log");
    waitFor ("the sound of the room", [this] { return ! withoutSilence (heardByMicrophone()).empty(); });

    // As on a narrator's desktop, the program chooses how much audio the server holds for it, or the user does.
    usersLatencyMs != nullptr ? setenv ("PULSE_LATENCY_MSEC", usersLatencyMs, 1) : unsetenv ("PULSE_LATENCY_MSEC");
}

Booth::~Booth()
{
    unsetenv ("PULSE_LATENCY_MSEC");
    alsaSettingsFile().replaceWithText ({});
    serverSocket().deleteFile();
}

void Booth::say (const juce::String& text) const
{
    const auto speech = (files / "speech.wav").getFullPathName();
    run ({ "espeak-ng", "-a", "50", "-w", speech, text });
    run ({ "paplay", "--device=microphone", speech });
}

void Booth::startCapturing (const juce::String& sink)
{
    clients.emplace_back (juce::StringArray { "parec", "--device=" + sink + ".monitor", "--format=float32ne",
                                              "--rate=44100", "--channels=1", "--latency-msec=100",
                                              (files / sink).getFullPathName() },
                          files / (sink + ".log"));

    waitFor ("the capture to begin", [&] { return ! captured (sink).empty(); });
}

Samples Booth::captured (const juce::String& sink) const
{
    const auto file = files / sink;
    Samples samples (static_cast<std::size_t> (file.getSize()) / sizeof (float));

    if (! samples.empty())
        juce::FileInputStream (file).read (samples.data(), static_cast<int> (samples.size() * sizeof (float)));

    return samples;
}
} // namespace bv::test
