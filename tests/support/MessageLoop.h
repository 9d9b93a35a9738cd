#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <memory>

namespace bv::test
{
/** Runs the message loop until `condition` holds. False when it never did: the limit only ends a test that hangs. */
template <typename Condition>
[[nodiscard]] bool runMessagesUntil (Condition&& condition)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes (1);

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}

/** Delivers the messages posted so far, such as that of a triggerClick(), but not necessarily those that they post. */
inline void deliverPendingMessages()
{
    const auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    static_cast<void> (runMessagesUntil ([&] { return *reached; }));
}
} // namespace bv::test
