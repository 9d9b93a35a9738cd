#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// A run without a window makes files on its way to its result: the export under its temporary name, a rendered take
// and its waveform cache, a picture before it is renamed. When the run fails or is ended from outside, they must go
// with it, or Ctrl-C during an hour's export would leave hundreds of megabytes of half a file. While a Recording lives,
// every file that an OutputFile creates is noted here and followed to wherever putInPlace() moves it. The window never
// records: its sessions keep what they make.
//
// Any thread. Making or moving a file waits while the record is being removed.

namespace bv::madeFiles
{
/** Notes what is made while it lives, starting from nothing. When it goes, everything stays where it is. One at a time.
 */
struct Recording
{
    Recording();
    ~Recording();

    JUCE_DECLARE_NON_COPYABLE (Recording)
};

/** Removes every file and folder noted so far, the newest first, and forgets them. */
void removeAll();

/** Removes everything like removeAll(), then makes any further making or moving wait for good. For a process that is
    about to end, and must leave nothing that it begins after this.
*/
void removeAllAndFreeze();

/** Notes a folder before it is made, to be removed with all it holds. */
void noteFolder (const juce::File&);

/** No longer notes a file or folder: whatever happens, it is left where it is. */
void forget (const juce::File&);

/** Creates a file through `create`, which answers its descriptor or -1, and notes it when it was made. */
int create (const juce::File&, const std::function<int()>& create);

/** Renames a file through `rename`, which answers whether it did. A noted file is then noted under its new name, unless
    it took the place of a file that this run did not make: the old one is gone, so this is the only one there is. It is
    also no longer noted when it could not be moved, since it may be finished work that somebody can still move by hand.
*/
bool move (const juce::File& from, const juce::File& to, const std::function<bool()>& rename);
} // namespace bv::madeFiles
