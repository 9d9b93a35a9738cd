/*
 * Turns the preferences into JSON and back. Reading and writing walk the export and chain settings
 * through the one list in forEachSetting, so a setting named there is both saved and restored,
 * under the same key. The keymap, the manual flag and the device state are handled beside that
 * list, and need a line in both read and write. Reading starts from default values and replaces
 * what it finds; writing builds a whole new object.
 */
#include "window/Preferences.h"

#include "platform/FileReplacement.h"
#include "platform/Json.h"
#include "platform/UserFolders.h"

#include <cmath>
#include <limits>

namespace bv
{
namespace
{
/** Calls visit (key, field) for each export and chain setting, in the file's order. */
template <typename AnyPreferences, typename Visitor>
void forEachSetting (AnyPreferences& preferences, Visitor&& visit)
{
    auto& exporting = preferences.exportSettings;
    visit ("format", exporting.format);
    visit ("mono", exporting.mono);
    visit ("head", exporting.head);
    visit ("tail", exporting.tail);
    visit ("exportRate", exporting.exportRate);

    auto& chain = preferences.masterSettings;
    visit ("rollOffOn", chain.rollOffOn);
    visit ("rollOffHz", chain.rollOffHz);
    visit ("declickOn", chain.declickOn);
    visit ("declickAmt", chain.declickAmt);
    visit ("denoiseOn", chain.denoiseOn);
    visit ("denoiseDb", chain.denoiseDb);
    visit ("compOn", chain.compOn);
    visit ("compAmount", chain.compAmount);
    visit ("gateOn", chain.gateOn);
    visit ("gateLevel", chain.gateLevel);
    visit ("gateAmount", chain.gateAmount);
    visit ("volumeOn", chain.volumeOn);
    visit ("target", chain.target);
    visit ("limiterOn", chain.limiterOn);
    visit ("ceiling", chain.ceiling);
}

/** Takes any kind of value as the number it stands for. One that would not fit an int can only be damage. */
template <typename Field>
void readNumber (const juce::var& stored, Field& field)
{
    // A missing key is void and would convert to 0, so it is passed over and the default stays.
    // NaN fails the comparison and is passed over too, as is 3000000000, which is above the int
    // limit of 2147483647.
    if (const double number = stored; ! stored.isVoid() && std::abs (number) <= std::numeric_limits<int>::max())
        field = static_cast<Field> (number);
}
} // namespace

Preferences Preferences::read (const juce::File& file)
{
    const auto json = readJsonFile (file);
    Preferences preferences;

    forEachSetting (preferences, [&] (const char* key, auto& field) { readNumber (json[key], field); });
    preferences.keymap.fromVar (json["keys"]);
    readNumber (json["seenManual"], preferences.seenManual);
    preferences.deviceState = json["device"].toString();
    return preferences;
}

void Preferences::write (const juce::File& file) const
{
    const auto json = jsonObject ({});
    const auto add = [&] (const char* key, const juce::var& value)
    { json.getDynamicObject()->setProperty (key, value); };

    forEachSetting (*this, add);
    add ("keys", keymap.toVar());
    add ("seenManual", seenManual);

    // Left out when empty; read then gets an empty string from the missing key, which means the
    // same.
    if (deviceState.isNotEmpty())
        add ("device", deviceState);

    if (file.getParentDirectory().createDirectory())
        std::ignore = replaceFileWithText (file, toJsonText (json));
}

juce::File preferencesFile()
{
    return applicationDataFolder().getChildFile ("settings.json");
}
} // namespace bv
