#include "platform/EndingSignals.h"

#include "platform/MadeFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace bv
{
namespace
{
/** The handler's way to the waiting thread: it writes the signal's number, and a 0 says that the waiting is over. Made
    once and never closed, since a handler may still run after the waiting is over; its number could by then belong to
    another file.
*/
struct WakeUp
{
    int readEnd = -1, writeEnd = -1;
};

WakeUp makeWakeUp()
{
    // Neither end ever waits: a handler must not, and the waiting thread polls.
    if (int ends[2] {}; ::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) == 0)
        return { ends[0], ends[1] };

    return {};
}

const WakeUp& wakeUp()
{
    static const auto pipe = makeWakeUp();
    return pipe;
}

// Lock-free, so that handlers may use them.
std::atomic<int> writeEnd { -1 };
std::atomic<int> received { 0 };
std::atomic<int> askedAgain { 0 };
std::atomic<bool> removing { false };
static_assert (std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

sigset_t handledSet()
{
    sigset_t set;
    sigemptyset (&set);

    for (const auto signal : EndingSignals::handled)
        sigaddset (&set, signal);

    return set;
}

/** Safe in a handler, where the signal itself is held back until the handler returns. */
[[noreturn]] void endAtOnce (int signal)
{
    std::signal (signal, SIG_DFL);

    sigset_t only;
    sigemptyset (&only);
    sigaddset (&only, signal);
    ::pthread_sigmask (SIG_UNBLOCK, &only, nullptr);

    std::raise (signal);
    std::_Exit (128 + signal);
}

extern "C" void passOn (int signal)
{
    const auto savedError = errno;

    // Whoever asks again does not want to wait for the tidying. A closing terminal may hang up twice, and means nothing
    // by it.
    if (received.fetch_add (1) > 0 && signal != SIGHUP)
    {
        askedAgain = signal;

        if (removing)
            endAtOnce (signal);
    }

    const auto number = static_cast<char> (signal);
    [[maybe_unused]] const auto written = ::write (writeEnd, &number, 1);
    errno = savedError;
}

/** The next number from the handler, or 0 when the waiting is over. */
int nextNumber()
{
    for (;;)
    {
        char number = 0;

        if (::read (wakeUp().readEnd, &number, 1) == 1)
            return number;

        pollfd readable { wakeUp().readEnd, POLLIN, 0 };
        ::poll (&readable, 1, -1);
    }
}

void endWith (int signal)
{
    // A run whose results are in place has succeeded, and finishes.
    if (! madeFiles::freeze())
        return;

    // Asked after saying so: the handler either sees it, or has already left its signal here.
    removing = true;

    if (const auto again = askedAgain.load(); again != 0)
        endAtOnce (again);

    madeFiles::removeAllOnceFrozen();
    endAtOnce (signal);
}

void waitForSignals()
{
    // The one thread that takes these signals, so that the handler never runs beside the removal, only between two of
    // its steps.
    const auto signals = handledSet();
    ::pthread_sigmask (SIG_UNBLOCK, &signals, nullptr);

    while (const auto number = nextNumber())
        endWith (number);
}

/** Forgets what the handler may have written after an earlier instance stopped listening. */
void drain()
{
    for (char stale = 0; ::read (wakeUp().readEnd, &stale, 1) == 1;)
        continue;
}
} // namespace

EndingSignals::EndingSignals()
{
    // Without a way to the waiting thread, the signals end the process as they always did.
    if (wakeUp().writeEnd < 0)
        return;

    drain();
    received = 0;
    askedAgain = 0;
    removing = false;
    writeEnd = wakeUp().writeEnd;

    // This thread, and every thread that it starts from now on, leaves the signals to the waiting one.
    const auto signals = handledSet();
    ::pthread_sigmask (SIG_BLOCK, &signals, &previousMask);
    waiter = std::thread (waitForSignals);

    struct sigaction action = {};
    action.sa_handler = passOn;
    action.sa_flags = SA_RESTART;
    sigemptyset (&action.sa_mask);

    for (std::size_t i = 0; i < handled.size(); ++i)
        if (::sigaction (handled[i], nullptr, &previous[i]) == 0 && previous[i].sa_handler != SIG_IGN)
            installed[i] = ::sigaction (handled[i], &action, nullptr) == 0;
}

EndingSignals::~EndingSignals()
{
    if (! waiter.joinable())
        return;

    // A run that has succeeded says so in its status, whatever comes while the process ends: the signals then stay
    // held back.
    const auto keepHoldingBack = madeFiles::hasSucceeded();

    if (! keepHoldingBack)
        for (std::size_t i = 0; i < handled.size(); ++i)
            if (installed[i])
                ::sigaction (handled[i], &previous[i], nullptr);

    constexpr char over = 0;
    [[maybe_unused]] const auto written = ::write (wakeUp().writeEnd, &over, 1);
    waiter.join();

    if (! keepHoldingBack)
        ::pthread_sigmask (SIG_SETMASK, &previousMask, nullptr);
}
} // namespace bv
