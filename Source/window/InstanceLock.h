#pragma once

#include "platform/UserFolders.h"

namespace bv
{
/** Keeps a second window off the same home folder, where it would take the first one's session for a crashed one. The
    framework's own lock is machine-wide, and would shut out every other user as well.
*/
class InstanceLock
{
public:
    /** False while another process holds it. It is let go when this goes, or the process dies. */
    bool tryToTake() { return lock.enter (0); }

private:
    juce::InterProcessLock lock { applicationDataFolder().getChildFile ("running.lock").getFullPathName() };
};
} // namespace bv
