#pragma once

#include "end-to-end/harness/Desktop.h"

#include <functional>

namespace bv::test
{
/** One run of the real program, worked by keys and clicks. All that is known of it is what a narrator could see: the
    titles of its windows and which buttons are lit. Whatever waits for something that never comes throws.
*/
class Quilo
{
public:
    explicit Quilo (const Desktop&);

    /** Fails at once if the program ends, and names the window in front if the condition never holds. */
    void waitFor (const std::string& what, const std::function<bool()>& condition);

    /** Until the main window is in front, with no job running and no panel open. */
    void waitUntilFree();

    /** Until, besides, it has a chapter and is neither playing nor recording. */
    void waitUntilReady();

    /** A key, in the main window. */
    void press (const juce::String& key);

    /** With the mouse, so only to the nearest pixel. Positions are in samples. */
    void placeCursor (juce::int64 position) { select (position, position); }
    void select (juce::int64 from, juce::int64 to);

    // Each of these returns as soon as the job has been asked for.
    void save();
    void master();
    void exportAs (const juce::String& fileName);

    /** Waits for an export's verdict to show its RMS as good, and closes the panel. */
    void acceptVerdict();

    void openProject (const juce::String& folderName);

    /** Waits for the chooser of this title, and picks a name in the folder that it shows. */
    void choose (const juce::String& title, const juce::String& name);

    enum class Answer
    {
        firstButton,
        lastButton,
        escape
    };

    /** Waits for the box of this title, and answers it. */
    void answer (const juce::String& title, Answer = Answer::firstButton);

    /** Answers "Pick up where I left off". */
    void pickUp() { answer ("Quilo did not close properly"); }

    /** Closes the window, and answers "Save before closing?". The first button is Save, and the last Cancel. */
    void close (Answer);

    /** Into the build's folder of pictures of failed waits, which every failed wait of this class also writes to. */
    void keepPictureOfTheScreen() const;

    /** Answers its exit status. */
    int waitForTheEnd();

    Process process;

private:
    void waitForWindow (const juce::String& title);
    void waitUntilLit (const std::string& what, Spot);
    bool isLit (Spot) const;

    const Desktop& desktop;
};
} // namespace bv::test
