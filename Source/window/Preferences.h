#pragma once

#include "dsp/MasterSettings.h"
#include "operations/ExportSettings.h"
#include "ui/keys/Keymap.h"

namespace bv
{
/** The user's lasting choices, and the JSON file that keeps them. The de-esser's settings are not kept: they belong to
    a voice, and are measured afresh in each run.
*/
struct Preferences
{
    ExportSettings exportSettings;
    MasterSettings masterSettings;
    Keymap keymap;
    bool seenManual = false;
    juce::String deviceState; ///< The audio device manager's XML. Empty until a device has been chosen.

    /** Whatever the file lacks keeps its default, as does everything when it is missing or damaged. */
    static Preferences read (const juce::File&);

    /** Replaces the file safely. After a failure the old one stands, and the choices last for this run. */
    void write (const juce::File&) const;
};

juce::File preferencesFile();
} // namespace bv
