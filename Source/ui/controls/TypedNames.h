#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** Call this on a file chooser's window straight after it is shown, so that a name typed in it is never changed by the
    chooser itself.

    A chooser that opens on a file marks that file in its list once it has listed the folder, and marking a file writes
    its name into the name field, over anything that was typed there meanwhile: in a slow folder, a name typed at once
    came out half replaced. With this the file is marked when the folder has been listed only if the field still holds
    its name, in the folder it opened in. Message thread only; it costs nothing once the folder has been listed.
*/
void keepTypedNames (juce::Component& chooserWindow);
} // namespace bv
