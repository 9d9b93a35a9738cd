/*
 * Runs the main component without a message loop or sound hardware. FakeDesktop collects what the
 * window posts, the chooser it opens and the devices it asks for, while WindowTest plays the user,
 * who presses keys, clicks, drops files and answers boxes. tick() stands for the window's timer
 * and deliver() for the message loop; settle() waits for background work, delivers until nothing
 * is left and then ticks once. Choosers and boxes stay pending until pick() or answer() takes
 * them, and a box left over at the end fails the test.
 */
#include "WindowTest.h"

#include "platform/UserFolders.h"
#include "project/ChapterFile.h"
#include "window/Menus.h"

#include <thread>

namespace bv::test
{
// Every three seconds hold two of a modulated tone and one of pause, so a sample at 2.5 s is noise
// alone. The seed sets only the noise: the same seed repeats a take exactly, while two seeds
// differ by up to 0.0006, far above what soundTheSame() lets pass.
Audio speech (int numSamples, int seed)
{
    juce::Random random (seed);

    return makeAudio (numSamples,
                      [&] (int i)
                      {
                          const auto seconds = static_cast<double> (i) / second;
                          const auto voice = std::fmod (seconds, 3.0) < 2.0
                                                 ? 0.2 * std::sin (13.0 * seconds) * std::sin (1100.0 * seconds)
                                                 : 0.0;

                          return static_cast<float> (voice + 0.0006 * (random.nextDouble() - 0.5));
                      });
}

// A folder that does not load gives no samples, so a test sees a length of 0 and not an error.
Audio savedAudio (const juce::File& folder)
{
    Chapter saved;
    juce::String title, error;
    return loadChapter (saved, folder, title, error) ? readAll (saved) : Audio();
}

testing::AssertionResult soundTheSame (const Audio& a, const Audio& b)
{
    const auto difference = largestDifference (a, b);

    // One step of 24-bit audio is about 1.2e-7, so rounding in a file stays under this limit.
    return testing::AssertionResult (difference < 1.0e-6f)
           << a.getNumSamples() << " and " << b.getNumSamples() << " samples, differing by " << difference;
}

//======================================================================================================================
void FakeDesktop::post (std::function<void()> function)
{
    const std::scoped_lock hold (lock);
    posted.push_back (std::move (function));
}

bool FakeDesktop::deliver()
{
    std::unique_lock hold (lock);
    // The queue is emptied and the lock released before anything runs, so a function may post
    // another without waiting on the lock. What it posts is left for the next call, and the result
    // tells settle() to make one.
    const auto due = std::exchange (posted, {});
    hold.unlock();

    for (const auto& function : due)
        function();

    return ! due.empty();
}

void FakeDesktop::launch (juce::FileChooser&, int, std::function<void (const juce::File&)> onClose)
{
    openChooser = std::move (onClose);
}

void FakeDesktop::addDeviceTypes (juce::AudioDeviceManager& manager)
{
    manager.addAudioDeviceType (hardware.makeDeviceType());
}

//======================================================================================================================
WindowTest::WindowTest()
{
    // Sessions and settings left by an earlier test would otherwise be found by this launch. The
    // hardware is set up first too, because the launch opens it.
    projectsFolder().deleteRecursively();
    preferencesFile().deleteFile();
    desktop.hardware.inputChannels = 1;
    launch();
}

WindowTest::~WindowTest()
{
    window = nullptr;

    for (const auto& box : boxes)
        ADD_FAILURE() << "An unexpected box: " << box.title << ": " << box.message;
}

void WindowTest::launch()
{
    // The old window has to go first. Assigning the new one directly would build it before the old
    // one had closed its session and written its files.
    window = nullptr;
    hasQuit = false;
    window = std::make_unique<MainComponent> (desktop);
}

void WindowTest::crashAndRelaunch()
{
    const ScratchFolder disk;
    // Destroying the window saves and tidies up, which a crash would not. The folder is copied
    // beforehand and put back afterwards, so the new window finds the disk as it was at the crash.
    ASSERT_TRUE (projectsFolder().copyDirectoryTo (disk.folder));
    window = nullptr;
    ASSERT_TRUE (projectsFolder().deleteRecursively() && disk.folder.copyDirectoryTo (projectsFolder()));

    launch();
    tick();
}

void WindowTest::requestQuit()
{
    window->askBeforeQuitting ([this] { hasQuit = true; });
}

void WindowTest::tick (int times)
{
    for (int i = 0; i < times; ++i)
        window->timerCallback();
}

void WindowTest::waitForWorker()
{
    while (window->hasBackgroundWork())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

void WindowTest::settle()
{
    // A delivered function may start new work, and that work may post again, so this goes round
    // until a delivery finds nothing.
    do
        waitForWorker();
    while (desktop.deliver());

    tick();
}

bool WindowTest::press (Action action)
{
    // Takes the key from the default keymap, so a test that has changed a shortcut must send the
    // key itself.
    return window->keyPressed (Keymap().keyFor (action));
}

juce::Button* WindowTest::button (const juce::String& text)
{
    tick();

    // What lies on top is what a click would reach.
    for (int i = window->getNumChildComponents(); --i >= 0;)
    {
        const auto isIt = [&] (juce::Button& b) { return b.isVisible() && b.getButtonText().startsWith (text); };
        auto* child = window->getChildComponent (i);

        if (auto* direct = dynamic_cast<juce::Button*> (child); direct != nullptr && isIt (*direct))
            return direct;

        if (auto* inner = find<juce::Button> (isIt, child))
            return inner;
    }

    throw std::logic_error ("There is no button called " + text.toStdString());
}

bool WindowTest::canClick (const juce::String& buttonText)
{
    return button (buttonText)->isEnabled();
}

void WindowTest::click (const juce::String& buttonText)
{
    auto* target = button (buttonText);
    ASSERT_TRUE (target->isEnabled()) << buttonText;
    // Called directly, since JUCE's triggerClick() relies on the message loop. This passes over
    // the enabled state, hence the check above.
    target->onClick();
}

juce::PopupMenu::Item WindowTest::item (const juce::String& text)
{
    Menus menus (*window);

    for (int index = 0; index < menus.getMenuBarNames().size(); ++index)
    {
        const auto menu = menus.getMenuForIndex (index, {});

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().text.startsWith (text))
                return items.getItem();
    }

    throw std::logic_error ("There is no menu item called " + text.toStdString());
}

bool WindowTest::canChoose (const juce::String& menuItem)
{
    return item (menuItem).isEnabled;
}

bool WindowTest::offers (const juce::String& menuItem)
{
    try
    {
        item (menuItem);
        return true;
    }
    catch (const std::logic_error&)
    {
        return false;
    }
}

void WindowTest::choose (const juce::String& menuItem)
{
    ASSERT_TRUE (canChoose (menuItem)) << menuItem;
    // The menu index is 0 whichever menu the item is in, so the item's id has to be enough to act
    // on.
    Menus (*window).menuItemSelected (item (menuItem).itemID, 0);
}

void WindowTest::drop (const juce::File& file)
{
    const juce::StringArray files (file.getFullPathName());
    ASSERT_TRUE (window->isInterestedInFileDrag (files));
    window->filesDropped (files, 0, 0);
}

void WindowTest::pick (const juce::File& file)
{
    ASSERT_TRUE (desktop.openChooser) << "No chooser is open";
    // Cleared before the call, as the callback may itself open another chooser.
    std::exchange (desktop.openChooser, nullptr) (file);
}

juce::String WindowTest::answer (const juce::String& boxTitle, const juce::String& buttonText)
{
    if (boxes.empty())
        throw std::logic_error ("No box is showing, least of all " + boxTitle.toStdString());

    const auto box = boxes.front();
    // Taken out before it is answered, because the answer may put up another box.
    boxes.pop_front();
    EXPECT_EQ (box.title, boxTitle) << box.message;
    EXPECT_TRUE (box.buttons.contains (buttonText)) << buttonText;
    box.answer (box.buttons.indexOf (buttonText));
    return box.message;
}

Audio WindowTest::feed (const Audio& input)
{
    return desktop.hardware.run (input, [this] { recorder().catchUpWithDisk(); });
}

void WindowTest::record (const Audio& input)
{
    press (Action::record);
    feed (input);
    press (Action::keepTake);
}

juce::File WindowTest::open (const Audio& audio, double rate)
{
    const auto file = writeWav (scratch / "opened.wav", audio, rate);
    // On a chapter that is not empty this would raise a question, which is left for the test to
    // answer.
    drop (file);
    settle();
    return file;
}

juce::File WindowTest::saveAs (const juce::String& name)
{
    // Suits only a chapter that has no project yet, as Save then opens the chooser that pick()
    // needs.
    click ("Save");
    pick (scratch / name);
    settle();
    return scratch / (name + ".quiloproj");
}
} // namespace bv::test
