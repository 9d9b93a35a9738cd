/*
 * Hands out strings that macros fix when the program is compiled.
 */
#include "platform/Version.h"

#include "BuildDate.h"

namespace bv
{
const char* productVersion() noexcept
{
    return QUILO_VERSION;
}

const char* buildDate() noexcept
{
    return QUILO_BUILD_DATE;
}
} // namespace bv
