// Preloaded into the program under test, this stops the whole process, as a debugger would, right after a chosen
// call has succeeded on a chosen path, so that a test can act at that very moment and then let it go on.
//
//     HOLD_AFTER="rename /tmp/x/out.wav;remove */out.writing.wav"
//
// Each rule is a call and a shell pattern for its path: "create" and "read" (an opening that creates, or that only
// reads), "rename" (the new name), "remove", "mkdir" and "rmdir". Paths are matched as the program passed them. Each
// rule holds the program once, at the first call that it matches. A call written with "+gone" ("read+gone") then
// keeps the thread that made it from going on until nothing is left at that path, for at most a minute, so that the
// test knows what the program's other threads have done first.

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
struct Rule
{
    std::string call, pattern;
    bool untilGone = false;
    bool held = false;
};

std::vector<Rule> readRules()
{
    std::vector<Rule> rules;
    const char* text = std::getenv ("HOLD_AFTER");

    for (std::string_view rest = text != nullptr ? text : ""; ! rest.empty();)
    {
        const auto end = std::min (rest.find (';'), rest.size());
        const auto rule = rest.substr (0, end);
        rest.remove_prefix (std::min (end + 1, rest.size()));

        constexpr std::string_view untilGone = "+gone";

        if (auto space = rule.find (' '); space != std::string_view::npos)
        {
            auto call = rule.substr (0, space);
            const auto waits = call.ends_with (untilGone);
            call.remove_suffix (waits ? untilGone.size() : 0);
            rules.push_back ({ std::string (call), std::string (rule.substr (space + 1)), waits });
        }
    }

    return rules;
}

/** Answers the result of a call, having first stopped when it succeeded on a path that a rule names. */
int holdAfter (const char* call, const char* path, int result)
{
    static auto rules = readRules();
    static std::mutex lock;

    if (result < 0)
        return result;

    const auto firstMatch = [&] (Rule& rule)
    {
        if (rule.call != call || ::fnmatch (rule.pattern.c_str(), path, 0) != 0)
            return false;

        const std::scoped_lock hold (lock);
        return ! std::exchange (rule.held, true);
    };

    for (auto& rule : rules)
        if (firstMatch (rule))
        {
            constexpr int limitMs = 60000;
            const auto savedError = errno;
            std::raise (SIGSTOP);

            for (int waitedMs = 0; rule.untilGone && ::access (path, F_OK) == 0 && waitedMs < limitMs; ++waitedMs)
                ::usleep (1000);

            errno = savedError;
        }

    return result;
}

template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (::dlsym (RTLD_NEXT, name));
}

const char* openingCall (int flags)
{
    if ((flags & O_CREAT) != 0)
        return "create";

    return (flags & O_ACCMODE) == O_RDONLY ? "read" : "write";
}

bool takesMode (int flags)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0;
}

using Open = int (*) (const char*, int, ...);
using OpenAt = int (*) (int, const char*, int, ...);
using OnePath = int (*) (const char*);
} // namespace

extern "C" {
int open (const char* path, int flags, ...)
{
    static const auto real = next<Open> ("open");
    std::va_list arguments;
    va_start (arguments, flags);
    const auto mode = takesMode (flags) ? va_arg (arguments, mode_t) : 0;
    va_end (arguments);
    return holdAfter (openingCall (flags), path, real (path, flags, mode));
}

int openat (int folder, const char* path, int flags, ...)
{
    static const auto real = next<OpenAt> ("openat");
    std::va_list arguments;
    va_start (arguments, flags);
    const auto mode = takesMode (flags) ? va_arg (arguments, mode_t) : 0;
    va_end (arguments);
    return holdAfter (openingCall (flags), path, real (folder, path, flags, mode));
}

// With 64-bit offsets everywhere, these are the same calls under other names.
int open64 (const char*, int, ...) __attribute__ ((alias ("open")));
int openat64 (int, const char*, int, ...) __attribute__ ((alias ("openat")));

int rename (const char* from, const char* to) noexcept
{
    static const auto real = next<int (*) (const char*, const char*)> ("rename");
    return holdAfter ("rename", to, real (from, to));
}

int unlink (const char* path) noexcept
{
    static const auto real = next<OnePath> ("unlink");
    return holdAfter ("remove", path, real (path));
}

int remove (const char* path) noexcept
{
    static const auto real = next<OnePath> ("remove");
    return holdAfter ("remove", path, real (path));
}

int rmdir (const char* path) noexcept
{
    static const auto real = next<OnePath> ("rmdir");
    return holdAfter ("rmdir", path, real (path));
}

int mkdir (const char* path, mode_t mode) noexcept
{
    static const auto real = next<int (*) (const char*, mode_t)> ("mkdir");
    return holdAfter ("mkdir", path, real (path, mode));
}
}
