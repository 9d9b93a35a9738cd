#include "platform/Version.h"

namespace bv
{
const char* productVersion() noexcept
{
    return QUILO_VERSION;
}
} // namespace bv
