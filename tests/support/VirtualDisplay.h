#pragma once

#include <string>
#include <sys/types.h>

namespace bv::test
{
/** A private Xvfb server that DISPLAY names while this lives, for tests that open real windows. It has no window
    manager. Make it before the juce::ScopedJuceInitialiser_GUI, and let it go after. Throws when Xvfb does not start.
*/
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();

    /** The server's process, which is asked to end when this goes, and killed if it has not ended within a grace. */
    pid_t serverProcess() const noexcept { return server; }

    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;

private:
    void stopServer();

    pid_t server = -1;
    std::string previousDisplay;
};
} // namespace bv::test
