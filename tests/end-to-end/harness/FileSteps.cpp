/*
 * Collects the inotify events of the watched folders in a queue, from which next() takes one at a
 * time, waiting only when it is empty.
 */
#include "end-to-end/harness/FileSteps.h"

#include "end-to-end/harness/Waiting.h"

#include <poll.h>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>

namespace bv::test
{
FileSteps::FileSteps (const juce::Array<juce::File>& folders) : descriptor (inotify_init1 (IN_CLOEXEC))
{
    for (const auto& folder : folders)
        if (inotify_add_watch (descriptor, folder.getFullPathName().toRawUTF8(),
                               IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE)
            < 0)
            throw std::system_error (errno, std::generic_category(), "inotify");
}

FileSteps::~FileSteps()
{
    close (descriptor);
}

juce::String FileSteps::next()
{
    if (waiting.isEmpty())
    {
        if (pollfd request { descriptor, POLLIN, 0 }; poll (&request, 1, static_cast<int> (patience.count())) <= 0)
            throw std::runtime_error ("Waited in vain for a file to be written");

        // One read may bring several events, and the buffer is aligned for their headers.
        alignas (inotify_event) char buffer[4096];
        const auto* end = buffer + read (descriptor, buffer, sizeof (buffer));

        for (const auto* at = buffer; at < end;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (at);
            // A step that is no rename still takes its place in the queue, as an empty name, so
            // that each call answers for one step.
            waiting.add ((event->mask & IN_MOVED_TO) != 0 ? event->name : "");
            at += sizeof (inotify_event) + event->len;
        }
    }

    return waiting.strings.removeAndReturn (0);
}
} // namespace bv::test
