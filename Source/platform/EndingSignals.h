#pragma once

#include <array>
#include <csignal>
#include <thread>

namespace bv
{
/** While it lives, Ctrl-C, a termination or a hang-up ends the process as it would have, with that signal, but first
    removes what the run has made (madeFiles). Once the run has succeeded, by putting its results in place, a signal
    lets it finish instead, and the process ends with its own status however late the signal comes. A second Ctrl-C or
    termination cuts the removal short and ends the process at once; a second hang-up does not. A signal that was being
    ignored stays ignored.

    The removal cannot run inside a signal handler, which may have interrupted the very thread that is noting a file, so
    a thread of its own takes the signals and does nothing else: the thread that makes this, and every thread that it
    starts while this lives, holds them back. One at a time; make it and let it go on one thread.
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
    sigset_t previousMask {};
    std::thread waiter;

    EndingSignals (const EndingSignals&) = delete;
    EndingSignals& operator= (const EndingSignals&) = delete;
};
} // namespace bv
