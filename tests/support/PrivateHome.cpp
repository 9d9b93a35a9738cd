/*
 * Builds a temporary folder tree and redirects the process to it through environment variables.
 * They affect only what reads them later, so this must come before the libraries that do.
 */
#include "support/PrivateHome.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace bv::test
{
PrivateHome::PrivateHome()
{
    auto name = (std::filesystem::temp_directory_path() / "quilo-test-XXXXXX").string();

    // mkdtemp() replaces the X's within name itself, so name is the real path only afterwards.
    if (mkdtemp (name.data()) == nullptr)
        throw std::system_error (errno, std::generic_category(), name);

    root = name;
    std::filesystem::create_directories (root / "home" / "Documents");
    std::filesystem::create_directories (root / "home" / ".config");
    std::filesystem::create_directories (root / "tmp");

    setenv ("HOME", (root / "home").c_str(), 1);
    setenv ("TMPDIR", (root / "tmp").c_str(), 1);
    setenv ("PULSE_SERVER", ("unix:" + (root / "no-sound-server").string()).c_str(), 1);

    // With no settings ALSA knows of no sound card.
    const std::ofstream alsaSettings (root / "alsa.conf");
    setenv ("ALSA_CONFIG_PATH", (root / "alsa.conf").c_str(), 1);

    // With DISPLAY unset JUCE would try ":0.0".
    setenv ("DISPLAY", (root / "no-display:0").c_str(), 1);
}

PrivateHome::~PrivateHome()
{
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all (root, ignored);
}
} // namespace bv::test
