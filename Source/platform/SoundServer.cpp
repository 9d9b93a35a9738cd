#include "platform/SoundServer.h"

#include <cstdlib>
#include <cstring>

#if __linux__
#include <alsa/asoundlib.h>
#endif

namespace bv
{
namespace
{
/** The sound server's own variable, which its client library reads when a stream opens. */
constexpr auto latencyVariable = "PULSE_LATENCY_MSEC";

#if __linux__
/** The ALSA device name behind a name in the framework's list, which shows a description where ALSA gives one, and
    adds the default and the sound server's own device under names of its own where ALSA does not list them.
*/
juce::String alsaNameOf (const juce::String& listedName, bool asInput)
{
    if (listedName == (asInput ? "Default ALSA Input" : "Default ALSA Output"))
        return "default";

    if (listedName == (asInput ? "Pulseaudio input" : "Pulseaudio output"))
        return "pulse";

    void** hints = nullptr;

    if (snd_device_name_hint (-1, "pcm", &hints) != 0)
        return {};

    const auto hintOf = [] (const void* hint, const char* field)
    {
        char* text = snd_device_name_get_hint (hint, field);
        const auto result = juce::String::fromUTF8 (text);
        std::free (text);
        return result;
    };

    juce::String found;

    for (auto** hint = hints; *hint != nullptr && found.isEmpty(); ++hint)
    {
        const auto name = hintOf (*hint, "NAME");
        const auto description = hintOf (*hint, "DESC").replace ("\n", "; ");

        if ((description.isNotEmpty() ? description : name) == listedName)
            found = name;
    }

    snd_device_name_free_hint (hints);
    return found;
}

SoundServer serverBehind (snd_config_t* top, snd_config_t* pcm, bool asInput, int depth);

/** A definition that another refers to by name, as ALSA finds it: in place of the name it then stands in. */
SoundServer serverBehindDefinition (snd_config_t* top, const char* kind, const char* name,
                                    SoundServer (*follow) (snd_config_t*, snd_config_t*, bool, int), bool asInput,
                                    int depth)
{
    snd_config_t* definition = nullptr;

    if (snd_config_search_definition (top, kind, name, &definition) < 0)
        return SoundServer::none;

    const auto server = follow (top, definition, asInput, depth);
    snd_config_delete (definition);
    return server;
}

/** A device given by name, or defined in place. */
SoundServer serverBehindDevice (snd_config_t* top, snd_config_t* device, bool asInput, int depth)
{
    if (const char* name = nullptr; snd_config_get_string (device, &name) >= 0)
        return serverBehindDefinition (top, "pcm", name, serverBehind, asInput, depth);

    return serverBehind (top, device, asInput, depth);
}

/** A slave: a `pcm_slave` definition given by name, or one in place, whose `pcm` is the device. */
SoundServer serverBehindSlave (snd_config_t* top, snd_config_t* slave, bool asInput, int depth)
{
    if (const char* name = nullptr; snd_config_get_string (slave, &name) >= 0)
        return serverBehindDefinition (top, "pcm_slave", name, serverBehindSlave, asInput, depth);

    snd_config_t* device = nullptr;
    return snd_config_search (slave, "pcm", &device) >= 0 ? serverBehindDevice (top, device, asInput, depth)
                                                          : SoundServer::none;
}

SoundServer serverBehind (snd_config_t* top, snd_config_t* pcm, bool asInput, int depth)
{
    constexpr int deepestChain = 8;
    snd_config_t* node = nullptr;
    const char* type = nullptr;

    if (depth > deepestChain || snd_config_search (pcm, "type", &node) < 0 || snd_config_get_string (node, &type) < 0)
        return SoundServer::none;

    if (std::strcmp (type, "pulse") == 0)
        return SoundServer::pulseAudio;

    if (std::strcmp (type, "pipewire") == 0)
        return SoundServer::pipeWire;

    // One device for each direction.
    if (snd_config_search (pcm, asInput ? "capture.pcm" : "playback.pcm", &node) >= 0)
        return serverBehindDevice (top, node, asInput, depth + 1);

    // One slave in front of which this one stands: a converter, a mixer, a plug.
    if (snd_config_search (pcm, "slave", &node) >= 0)
        return serverBehindSlave (top, node, asInput, depth + 1);

    // Several slaves side by side, each giving some of the channels: the first that reaches a server decides.
    if (snd_config_search (pcm, "slaves", &node) >= 0 && snd_config_get_type (node) == SND_CONFIG_TYPE_COMPOUND)
    {
        for (auto i = snd_config_iterator_first (node); i != snd_config_iterator_end (node);
             i = snd_config_iterator_next (i))
            if (const auto server = serverBehindSlave (top, snd_config_iterator_entry (i), asInput, depth + 1);
                server != SoundServer::none)
                return server;
    }

    return SoundServer::none;
}
#endif
} // namespace

void askTheSoundServerForASafeLatency()
{
    // An empty value chooses nothing: the server's library ignores it.
    if (const auto* own = std::getenv (latencyVariable); own == nullptr || *own == '\0')
        setenv (latencyVariable, juce::String (safeSoundServerLatencyMs).toRawUTF8(), 1);
}

int soundServerLatencyMs()
{
    // As the server's library reads it: whole milliseconds, above 0, or it is ignored.
    const juce::String text (std::getenv (latencyVariable));
    return text.containsOnly ("0123456789") && text.length() < 8 ? std::max (text.getIntValue(), 0) : 0;
}

int soundServerHoldsMs (SoundServer server)
{
    return server == SoundServer::pulseAudio ? soundServerLatencyMs() : 0;
}

SoundServer soundServerBehind (const juce::String& alsaDeviceName, bool asInput)
{
#if __linux__
    const auto name = alsaNameOf (alsaDeviceName, asInput);
    snd_config_t* top = nullptr;

    if (name.isEmpty() || snd_config_update_ref (&top) < 0)
        return SoundServer::none;

    const auto server = serverBehindDefinition (top, "pcm", name.toRawUTF8(), serverBehind, asInput, 0);
    snd_config_unref (top);
    return server;
#else
    juce::ignoreUnused (alsaDeviceName, asInput);
    return SoundServer::none;
#endif
}
} // namespace bv
