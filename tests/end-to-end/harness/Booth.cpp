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

/** The start of a command for a server of the booth's, or its session manager: nothing of the test's environment, and
    a home and runtime folder of its own, with no message bus.
*/
juce::StringArray privately (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    return { "env",
             "-i",
             "PATH=/usr/bin:/bin",
             "HOME=" + path,
             "XDG_RUNTIME_DIR=" + path,
             "DBUS_SESSION_BUS_ADDRESS=disabled:" };
}

/** It loads no driver, reads no settings and joins no message bus, so a desktop's own sound never notices it. */
juce::StringArray pulseAudioCommand (const juce::File& folder)
{
    auto command = privately (folder);
    command.add ("PULSE_CONFIG=/dev/null");
    command.addArray (pulseAudio());
    command.addTokens ("-n --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes --realtime=no --high-priority=no",
                       false);

    for (const juce::String sink : { "speakers", "microphone" })
        command.add ("--load=module-null-sink format=float32le rate=44100 channels=1 norewinds=1 sink_name=" + sink);

    command.add ("--load=module-native-protocol-unix auth-anonymous=1 socket="
                 + serverSocket().getFullPathName().quoted());
    return command;
}

juce::File pipeWirePart (const char* path)
{
    return juce::File (QUILO_UNPACKED_PIPEWIRE).getChildFile (path);
}

/** Where its libraries lie, which is where its plugins' folders lie too. */
juce::File pipeWireLibraries()
{
    return juce::File (QUILO_UNPACKED_PIPEWIRE)
        .findChildFiles (juce::File::findFiles, true, "libpipewire-0.3.so.0")[0]
        .getParentDirectory();
}

/** The variables that lead the programs of the PipeWire that scripts/setup has unpacked, and ALSA's plugin, to its
    parts, and to the server's socket in this folder.
*/
juce::StringArray pipeWireVariables (const juce::File& folder)
{
    const auto libraries = pipeWireLibraries();
    const auto path = [] (const juce::File& file) { return file.getFullPathName(); };

    return { "PIPEWIRE_RUNTIME_DIR=" + path (folder),
             "LD_LIBRARY_PATH=" + path (libraries),
             "SPA_PLUGIN_DIR=" + path (libraries.getChildFile ("spa-0.2")),
             "PIPEWIRE_MODULE_DIR=" + path (libraries.getChildFile ("pipewire-0.3")),
             "PIPEWIRE_CONFIG_DIR=" + path (pipeWirePart ("usr/share/pipewire")),
             "WIREPLUMBER_MODULE_DIR=" + path (libraries.getChildFile ("wireplumber-0.4")),
             "WIREPLUMBER_DATA_DIR=" + path (pipeWirePart ("usr/share/wireplumber")) };
}

/** Two sinks, each keeping its own time, and nothing of the machine's sound: no device is looked for. PulseAudio's
    protocol is served on the test's socket, for the booth's own programs.
*/
juce::String pipeWireSettings()
{
    constexpr auto sink = R"(
    { factory = adapter args = { factory.name = support.null-audio-sink node.name = %s media.class = Audio/Sink
        audio.format = F32 audio.rate = 44100 audio.channels = 1 audio.position = [ MONO ] node.driver = true
        adapter.auto-port-config = { mode = dsp monitor = true position = preserve } } })";

    return juce::String (R"(
context.properties = { core.daemon = true core.name = pipewire-0 support.dbus = false
                       default.clock.rate = 44100 default.clock.allowed-rates = [ 44100 ] }
context.spa-libs = { audio.convert.* = audioconvert/libspa-audioconvert support.* = support/libspa-support }
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-access }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
    { name = libpipewire-module-protocol-pulse args = { server.address = [ "unix:)")
           + serverSocket().getFullPathName() + R"(" ] } }
]
context.objects = [)"
           + juce::String::formatted (sink, "speakers") + juce::String::formatted (sink, "microphone") + "\n]\n";
}

/** Its session manager's own settings, less the parts that look for devices or join a message bus, and with each
    stream's volume as it asks.
*/
void writeSessionManagerSettings (const juce::File& folder)
{
    const auto packaged = pipeWirePart ("usr/share/wireplumber");

    for (const auto* part : { "main.lua.d", "policy.lua.d" })
        packaged.getChildFile (part).copyDirectoryTo (folder.getChildFile (part));

    folder.getChildFile ("main.lua.d/90-enable-all.lua").replaceWithText (R"(
default_access.properties["enable-flatpak-portal"] = false
stream_defaults.properties["restore-props"] = false
load_module("metadata")
default_access.enable()
device_defaults.enable()
stream_defaults.enable()
)");

    folder.getChildFile ("wireplumber.conf").replaceWithText (R"(
context.properties = { log.level = 2 wireplumber.script-engine = lua-scripting support.dbus = false }
context.spa-libs = { audio.convert.* = audioconvert/libspa-audioconvert support.* = support/libspa-support }
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-client-device }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-session-manager }
]
wireplumber.components = [
    { name = libwireplumber-module-lua-scripting, type = module }
    { name = main.lua, type = config/lua }
    { name = policy.lua, type = config/lua }
]
)");
}

juce::StringArray pipeWireCommand (const juce::File& folder, const char* program)
{
    auto command = privately (folder);
    command.add ("WIREPLUMBER_CONFIG_DIR=" + folder.getChildFile ("session").getFullPathName());
    command.addArray (pipeWireVariables (folder));
    command.add (pipeWirePart (program).getFullPathName());
    return command;
}

juce::StringArray serverCommand (const juce::File& folder, SoundServer kind)
{
    if (kind != SoundServer::pipeWire)
        return pulseAudioCommand (folder);

    const auto settings = folder.getChildFile ("server.conf");
    settings.replaceWithText (pipeWireSettings());
    writeSessionManagerSettings (folder.getChildFile ("session"));

    auto command = pipeWireCommand (folder, "usr/bin/pipewire");
    command.addArray ({ "-c", settings.getFullPathName() });
    return command;
}

// The playback stream is not restarted after running dry, which would drop what was on its way.
constexpr auto alsaSettings = R"(pcm.default {
    type asym
    capture.pcm { type pulse device microphone.monitor }
    playback.pcm { type pulse device speakers handle_underrun false }
})";

/** As a PipeWire desktop sets up ALSA's default device. */
juce::String alsaSettingsFor (SoundServer kind)
{
    if (kind != SoundServer::pipeWire)
        return alsaSettings;

    const auto plugin = pipeWireLibraries().getChildFile ("alsa-lib/libasound_module_pcm_pipewire.so");
    return "pcm_type.pipewire { lib " + plugin.getFullPathName().quoted() + " }\n" + R"alsa(
pcm.!default { type pipewire playback_node "-1" capture_node "-1"
               hint { show on description "Default ALSA Output (currently PipeWire Media Server)" } }
)alsa";
}
} // namespace

Booth::Booth (const char* usersLatencyMs, SoundServer serverToRun)
    : kind (serverToRun),
      server (serverCommand (files.folder, kind), files / "server.log")
{
    waitFor ("the sound server",
             [this]
             {
                 if (server.outcome())
                     throw std::runtime_error ((files / "server.log").loadFileAsString().toStdString());

                 return tryToRun ({ "pactl", "info" });
             });

    if (kind == SoundServer::pipeWire)
        startTheSessionManager();

    alsaSettingsFile().replaceWithText (alsaSettingsFor (kind));

    startCapturing ("microphone");
    startCapturing ("speakers");

    // White noise at -67 dB. Since it never repeats, every stretch of a take has one place in what was heard. It is
    // sent far ahead, because a gap in it would be digital silence, which the program warns of.
    clients.emplace_back (
        juce::StringArray { "pacat", "--device=microphone", "--volume=6000", "--latency-msec=20000", "/dev/urandom" },
        files / "room.log");
    waitFor ("the sound of the room", [this] { return ! withoutSilence (heardByMicrophone()).empty(); });

    // PipeWire's server for that protocol plays a new stream at full volume, whatever it asks for.
    if (kind == SoundServer::pipeWire)
        waitFor ("the room to be quiet",
                 []
                 {
                     const auto room = tryToRun ({ "pactl", "list", "short", "sink-inputs" }).value_or ("");
                     const auto index = room.upToFirstOccurrenceOf ("\t", false, false).trim();
                     return index.isNotEmpty() && tryToRun ({ "pactl", "set-sink-input-volume", index, "6000" })
                            && tryToRun ({ "pactl", "list", "sink-inputs" }).value_or ("").contains ("6000 /");
                 });

    // As on a narrator's desktop, the program chooses how much audio the server holds for it, or the user does.
    usersLatencyMs != nullptr ? setenv ("PULSE_LATENCY_MSEC", usersLatencyMs, 1) : unsetenv ("PULSE_LATENCY_MSEC");
}

bool Booth::canRun (SoundServer kind)
{
    return kind != SoundServer::pipeWire || juce::File (QUILO_UNPACKED_PIPEWIRE).isDirectory();
}

void Booth::startTheSessionManager()
{
    clients.emplace_back (pipeWireCommand (files.folder, "usr/bin/wireplumber"), files / "session.log");

    // The speakers play what a program plays, and the microphone is heard through what it is fed.
    waitFor ("the session manager",
             [this]
             {
                 tryToRun ({ "pactl", "set-default-sink", "speakers" });
                 tryToRun ({ "pactl", "set-default-source", "microphone.monitor" });
                 const auto info = tryToRun ({ "pactl", "info" }).value_or ("");
                 return info.contains ("Default Sink: speakers")
                        && info.contains ("Default Source: microphone.monitor");
             });

    // What the program needs to reach the server, as a desktop session gives it.
    for (const auto& variable : pipeWireVariables (files.folder))
        setenv (variable.upToFirstOccurrenceOf ("=", false, false).toRawUTF8(),
                variable.fromFirstOccurrenceOf ("=", false, false).toRawUTF8(), 1);
}

Booth::~Booth()
{
    if (kind == SoundServer::pipeWire)
        for (const auto& variable : pipeWireVariables (files.folder))
            unsetenv (variable.upToFirstOccurrenceOf ("=", false, false).toRawUTF8());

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
