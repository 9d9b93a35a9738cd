#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// A run without a window makes files on its way to its result: the export under its temporary name, a rendered take
// and its waveform cache, a picture before it is renamed. When the run fails or is ended from outside, they must go
// with it, or Ctrl-C during an hour's export would leave hundreds of megabytes of half a file. While a Recording lives,
// every file that an OutputFile creates is noted here and followed to wherever putInPlace() moves it; a file leaves
// the record when the run removes it or puts another in its place, so that nothing here can name a file that
// somebody else has since made. The window never records: its sessions keep what they make.
//
// Any thread. Making, moving or removing a file waits while the record is being removed.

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

/** Names a file that the run is there to make, before it begins. Once a finished file has been moved onto every file
    so named, the run has succeeded, and stays so until the recording ends.
*/
void noteResult (const juce::File&);

/** Whether a finished file has been moved onto every file that noteResult() named. */
bool hasSucceeded();

/** Removes every file and folder noted so far, the newest first, and forgets them. */
void removeAll();

/** For a process that is about to end. Unless the run has succeeded, makes any further making, moving or removing wait
    for good, and answers true: removeAllOnceFrozen() may follow, on the same thread. Once the run has succeeded, it
    changes nothing and answers false, since what the run made is then its result.
*/
[[nodiscard]] bool freeze();

/** After freeze() has answered true: removes everything noted, like removeAll(). */
void removeAllOnceFrozen();

/** Notes a folder before it is made, to be removed with all it holds. */
void noteFolder (const juce::File&);

/** No longer notes a file, or a folder and whatever was noted inside it: whatever happens, they are left where they
    are.
*/
void forget (const juce::File&);

/** Removes a file that the run is done with, or a folder: with all it holds when it was noted, else only when it is
    empty. Then forgets it as forget() does.
*/
void remove (const juce::File&);

/** Creates a file through `create`, which answers its descriptor or -1, and notes it when it was made. */
int create (const juce::File&, const std::function<int()>& create);

/** Renames a file through `rename`, which answers whether it did. A noted file is then noted under its new name, unless
    it took the place of a file that this run did not make: the old one is gone, so this is the only one there is. It is
    also no longer noted when it could not be moved, since it may be finished work that somebody can still move by hand.
    A file that this run did not make, moved onto one that it did, leaves that name unnoted.
*/
bool move (const juce::File& from, const juce::File& to, const std::function<bool()>& rename);
} // namespace bv::madeFiles
