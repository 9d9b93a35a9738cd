#include "platform/EndingSignals.h"

#include "platform/MadeFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace bv
{
namespace
{
/** The handler's way to the waiting thread: it writes the signal's number, and a 0 says that the waiting is over. */
int wakeUp[2] { -1, -1 };

extern "C" void passOn (int signal)
{
    const auto savedError = errno;
    const auto number = static_cast<char> (signal);
    [[maybe_unused]] const auto written = ::write (wakeUp[1], &number, 1);
    errno = savedError;
}

[[noreturn]] void endWith (int signal)
{
    madeFiles::removeAllAndFreeze();

    std::signal (signal, SIG_DFL);
    std::raise (signal);
    std::_Exit (128 + signal);
}

void waitForOne()
{
    char number = 0;
    ssize_t count = 0;

    while ((count = ::read (wakeUp[0], &number, 1)) < 0 && errno == EINTR)
        continue;

    if (count == 1 && number != 0)
        endWith (number);
}
} // namespace

EndingSignals::EndingSignals()
{
    // Without a way to the waiting thread, the signals end the process as they always did.
    if (::pipe2 (wakeUp, O_CLOEXEC) != 0)
        return;

    // A handler must never wait, even if the waiting thread were to fall behind.
    ::fcntl (wakeUp[1], F_SETFL, O_NONBLOCK);
    waiter = std::thread (waitForOne);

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

    for (std::size_t i = 0; i < handled.size(); ++i)
        if (installed[i])
            ::sigaction (handled[i], &previous[i], nullptr);

    constexpr char over = 0;
    [[maybe_unused]] const auto written = ::write (wakeUp[1], &over, 1);
    waiter.join();

    ::close (std::exchange (wakeUp[0], -1));
    ::close (std::exchange (wakeUp[1], -1));
}
} // namespace bv
