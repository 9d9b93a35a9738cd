/*
 * Composes the texts for boxes that report trouble with a recording or offer to recover one. These
 * functions only build strings; showing them is left to the caller. Several texts state that
 * something has already been done, such as a take being kept, so the caller must have done it
 * first.
 */
#include "window/Messages.h"

#include "ui/wave/TimeText.h"

namespace bv::messages
{
juce::String dropouts (double lostSeconds, int numDropouts, double firstAtSeconds)
{
    // Below one second the loss is told in milliseconds, so 0.25 becomes 250 ms. From one second
    // on it has one decimal, so 2.34 becomes 2.3 s.
    const auto amount =
        lostSeconds < 1.0 ? juce::String (lostSeconds * 1000.0) + " ms" : juce::String (lostSeconds, 1) + " s";
    // A single dropout needs no count and reads "at" its time. With 3 it reads "across 3 dropouts,
    // the first at", and the same time follows.
    const auto where = numDropouts < 2 ? " at " : " across " + juce::String (numDropouts) + " dropouts, the first at ";

    return amount + " of audio was lost" + where + clockText (firstAtSeconds)
           + ". Cursor placed at dropout. Please re-record.\n\n"
             "If dropouts persist, consider restarting computer to unburden a busy system.";
}

juce::String shortTake (double keptSeconds, double lostSeconds, const juce::File& session)
{
    // Both lengths are in seconds and shown to one decimal. The folder's full path tells the user
    // which disk to clear.
    return "Only the first " + juce::String (keptSeconds, 1) + " seconds of that take reached the disk. The last "
           + juce::String (lostSeconds, 1)
           + " seconds were not saved and are not in the chapter.\n\n"
             "This is almost always a full disk. Free some space where takes are kept ("
           + session.getFullPathName() + "), then read on from where the take now ends.";
}

juce::String deviceStopped (bool duringTake)
{
    // Either text continues the sentence after "so", hence the small first letter, and brings its
    // own full stop. The flag means the state when the audio stopped, not after the take was
    // closed.
    const juce::String outcome = duringTake ? "the take has been closed here. Everything that did arrive is on disk "
                                              "and is in the chapter -- nothing recorded has been lost."
                                            : "playback has been stopped.";

    return "Your interface stopped sending audio, so " + outcome
           + "\n\nThis is usually a USB interface being put to sleep, a driver that has stopped, or another program "
             "taking the device. Check it is awake, then pick it again under Settings.";
}

juce::String diskNearlyFull (const juce::File& session)
{
    // Fits only once the take has been finished, since it speaks of that as done.
    return "The take has been stopped and kept, so nothing read so far is lost.\n\n"
           "There is very little room left where takes are kept ("
           + session.getFullPathName() + "). Free some space before reading on.";
}

juce::String repeatedAudio (double fraction)
{
    // The fraction runs from 0 to 1, so 0.25 is shown as 25 percent.
    return "About " + juce::String (fraction * 100.0)
           + "% of what was just recorded is an exact copy of the audio a fraction of a second earlier.\n\n"
             "A voice does not do that. It means the same audio was handed to Quilo more than once, which leaves a "
             "small click at every join -- a few hundred a minute, getting worse the longer you record.\n\n"
             "Quilo records at whatever rate your interface is running and converts on export, so this is not the "
             "sample rate -- it is something between the interface and the machine handing the same audio over "
             "twice.\n\n"
             "Worth trying, in order: a different USB port, no hub; the latest driver from the manufacturer; and the "
             "Safe setting under AUDIO RESPONSE in Settings.\n\n"
             "The take has been kept, but it is worth recording it again once that is sorted out.";
}

juce::String takeHasGone (const juce::File& take)
{
    return "This chapter plays " + take.getFullPathName()
           + ", which has been moved or deleted. The project was written, but it will not open without that file.\n\n"
             "Put the file back, or use File > Save a flat copy before you close.";
}

juce::String recoveryOffer (juce::Time lastWritten, const juce::String& title, bool hasInterruptedTake)
{
    // The flags ask for the date and the time with seconds, on a 12-hour clock. The closing
    // sentence about the take starts with its own space, so leaving it out leaves no gap.
    return "There is a chapter from " + lastWritten.toString (true, true, true, false) + " that was still open.\n\n"
           + title
           + "\n\nYour recordings are safe either way -- they are already on disk. This puts the edits back as well."
           + (hasInterruptedTake ? " The take that was being recorded when it stopped is put back too." : "");
}
} // namespace bv::messages
