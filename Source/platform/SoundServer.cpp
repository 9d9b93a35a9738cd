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

bool leadsToTheServer (snd_config_t* top, snd_config_t* pcm, bool asInput, int depth);

/** A slave is given by name, or defined in place. */
bool slaveLeadsToTheServer (snd_config_t* top, snd_config_t* slave, bool asInput, int depth)
{
    if (const char* name = nullptr; snd_config_get_string (slave, &name) >= 0)
    {
        snd_config_t* definition = nullptr;

        if (snd_config_search_definition (top, "pcm", name, &definition) < 0)
            return false;

        const auto leads = leadsToTheServer (top, definition, asInput, depth);
        snd_config_delete (definition);
        return leads;
    }

    return leadsToTheServer (top, slave, asInput, depth);
}

bool leadsToTheServer (snd_config_t* top, snd_config_t* pcm, bool asInput, int depth)
{
    constexpr int deepestChain = 8;
    snd_config_t* node = nullptr;
    const char* type = nullptr;

    if (depth > deepestChain || snd_config_search (pcm, "type", &node) < 0 || snd_config_get_string (node, &type) < 0)
        return false;

    if (std::strcmp (type, "pulse") == 0)
        return true;

    // A device with one slave for each direction, or one for both (a converter, a mixer, a plug).
    for (const auto* slave : { asInput ? "capture.pcm" : "playback.pcm", "slave.pcm" })
        if (snd_config_search (pcm, slave, &node) >= 0)
            return slaveLeadsToTheServer (top, node, asInput, depth + 1);

    return false;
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

bool playsThroughTheSoundServer (const juce::String& alsaDeviceName, bool asInput)
{
#if __linux__
    const auto name = alsaNameOf (alsaDeviceName, asInput);
    snd_config_t* top = nullptr;

    if (name.isEmpty() || snd_config_update_ref (&top) < 0)
        return false;

    snd_config_t* definition = nullptr;
    auto leads = false;

    if (snd_config_search_definition (top, "pcm", name.toRawUTF8(), &definition) >= 0)
    {
        leads = leadsToTheServer (top, definition, asInput, 0);
        snd_config_delete (definition);
    }

    snd_config_unref (top);
    return leads;
#else
    juce::ignoreUnused (alsaDeviceName, asInput);
    return false;
#endif
}
} // namespace bv
