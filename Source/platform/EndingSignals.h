#pragma once

#include <array>
#include <csignal>
#include <thread>

namespace bv
{
/** While it lives, Ctrl-C, a termination or a hang-up ends the process as it would have, with that signal, but first
    removes what the run has made (madeFiles). A signal that was being ignored stays ignored.

    The removal cannot run inside a signal handler, which may have interrupted the very thread that is noting a file, so
    a thread of its own waits for it and does nothing else. One at a time; make it and let it go on one thread.
*/
class EndingSignals
{
public:
    EndingSignals();
    ~EndingSignals();

    static constexpr std::array handled { SIGINT, SIGTERM, SIGHUP };

private:
    std::array<struct sigaction, handled.size()> previous {};
    std::array<bool, handled.size()> installed {};
    std::thread waiter;

    EndingSignals (const EndingSignals&) = delete;
    EndingSignals& operator= (const EndingSignals&) = delete;
};
} // namespace bv
