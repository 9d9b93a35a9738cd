#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace bv::test
{
/** This only ends a test that hangs. */
inline constexpr std::chrono::milliseconds patience = std::chrono::minutes (1);

/** Returns once `condition` holds. Throws, naming what it waited for, when it never does. */
template <typename Condition>
void waitFor (const std::string& what, Condition&& condition)
{
    const auto limit = std::chrono::steady_clock::now() + patience;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > limit)
            throw std::runtime_error ("Waited in vain for " + what);

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}
} // namespace bv::test
