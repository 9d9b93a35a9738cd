#pragma once

#include "support/FakeInterface.h"
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"
#include "ui/controls/Boxes.h"
#include "window/MainComponent.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

namespace bv::test
{
constexpr int second = 44100;

/** Syllables over a quiet room, with a pause in the last second of every three. It never repeats itself. */
Audio speech (int numSamples, int seed = 1);

/** A desktop on which nothing happens until the test says so. */
class FakeDesktop : public Surroundings
{
public:
    void post (std::function<void()>) override;
    void launch (juce::FileChooser&, int flags, std::function<void (const juce::File&)> onClose) override;
    void addDeviceTypes (juce::AudioDeviceManager&) override;
    SecondsClock inputClock() const override { return nullptr; } ///< The fake's blocks run when the test says.
    bool isOnScreen (const juce::Component&) const override { return true; }
    juce::Time now() const override { return { 2026, 10, 10, 6, 0, 0 }; }
    std::uint32_t millisecondCounter() const override { return counterMs; }

    /** Runs what has been posted so far. False when there was nothing. */
    bool deliver();

    FakeInterface hardware;
    std::function<void (const juce::File&)> openChooser; ///< Empty unless a chooser is waiting.
    std::uint32_t counterMs = 0;

private:
    std::mutex lock;
    std::vector<std::function<void()>> posted;
};

/** The real main component in an empty home folder, driven as a narrator would drive it. No timer runs and no job
    completes by itself, so that a test can stop at any moment. Every box that is shown must be answered.
*/
class WindowTest : public testing::Test
{
protected:
    WindowTest();
    ~WindowTest() override;

    /** Closes the window, if one is open, and opens another. */
    void launch();

    /** Starts again on what was on the disk at this moment, as after a power cut, and lets the first tick run. */
    void crashAndRelaunch();

    /** Asks to quit. `hasQuit` says whether it came to that. */
    void requestQuit();

    void tick (int times = 1);

    /** Lets the jobs do their work, but not complete. */
    void waitForWorker();

    /** Lets every job finish and complete. */
    void settle();

    bool press (Action);
    void click (const juce::String& buttonText);
    bool canClick (const juce::String& buttonText);

    /** An item is named by how its text begins. */
    void choose (const juce::String& menuItem);
    bool canChoose (const juce::String& menuItem);
    bool offers (const juce::String& menuItem);

    void drop (const juce::File&);

    /** Closes the open chooser with this pick. */
    void pick (const juce::File&);

    /** Presses a button of the oldest box, which must have this title, and answers its message. */
    juce::String answer (const juce::String& title, const juce::String& button = "OK");

    /** Passes audio through the interface, and answers what is heard. */
    Audio feed (const Audio&);

    void record (const Audio&);

    /** Opens a file with this audio in it, in place of an empty chapter. */
    juce::File open (const Audio&, double rate = second);

    /** The first Save. Answers the project's folder. */
    juce::File saveAs (const juce::String& name);

    /** The component of that type, at any depth, or null. */
    template <typename Type>
    Type* find (const std::function<bool (Type&)>& matches = nullptr, juce::Component* within = nullptr)
    {
        for (auto* child : (within != nullptr ? within : window.get())->getChildren())
        {
            if (auto* found = dynamic_cast<Type*> (child); found != nullptr && (! matches || matches (*found)))
                return found;

            if (auto* found = find<Type> (matches, child))
                return found;
        }

        return nullptr;
    }

    Chapter& chapter() { return window->getChapter(); }
    Recorder& recorder() { return window->getRecorder(); }
    juce::File session() { return recorder().takesFolder; }
    juce::String title() { return find<Header>()->shownTitle(); }
    const StatusReadout::Status& status() { return find<StatusReadout>()->status(); }

    const juce::ScopedJuceInitialiser_GUI framework;
    const ScratchFolder scratch;
    FakeDesktop desktop;
    std::deque<Box> boxes;
    bool hasQuit = false;
    std::unique_ptr<MainComponent> window;

private:
    juce::Button* button (const juce::String& text);
    juce::PopupMenu::Item item (const juce::String& text);

    const ScopedBoxHandler boxHandler { [this] (Box box) { boxes.push_back (std::move (box)); } };
};

/** The audio of the chapter that is saved in a session or a project; none when it does not load. */
Audio savedAudio (const juce::File& folder);

/** Whether two pieces of audio are the same, to the precision of a recorded take. */
testing::AssertionResult soundTheSame (const Audio&, const Audio&);
} // namespace bv::test
