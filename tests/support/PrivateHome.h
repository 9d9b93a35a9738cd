#pragma once

#include <filesystem>

namespace bv::test
{
/** Points HOME and TMPDIR at a fresh folder, and hides the desktop's display and sound, so that nothing a
    test does reaches the real ones. Made once, at the top of main(); removes the folder when it goes.
*/
class PrivateHome
{
public:
    PrivateHome();
    ~PrivateHome();

    PrivateHome (const PrivateHome&) = delete;
    PrivateHome& operator= (const PrivateHome&) = delete;

private:
    std::filesystem::path root;
};
} // namespace bv::test
