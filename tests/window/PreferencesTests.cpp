/*
 * Checks that settings survive the disk and that the main window acts on them. The first tests
 * read and write a file in a scratch folder with no window; the later ones use the WindowTest
 * fixture, where launch() closes the window and builds a new one, so what carries over must have
 * been stored. Devices come from the fixture's fake hardware, which has to be set up before the
 * launch that is to see it.
 */
#include "WindowTest.h"

#include "support/FullDisk.h"
#include "support/Mouse.h"
#include "support/VirtualDisplay.h"
#include "ui/panels/KeymapPanel.h"

namespace bv::test
{
namespace
{
Preferences readFrom (const juce::String& text)
{
    const ScratchFolder scratch;
    (scratch / "settings.json").replaceWithText (text);
    return Preferences::read (scratch / "settings.json");
}
} // namespace

TEST (Preferences, AllButTheDeEsserSurviveARestartAndAFailedWrite)
{
    const ScratchFolder scratch;
    const auto file = scratch / "Quilo/settings.json";

    Preferences written { .exportSettings = { 4, false, 0.6, 2.0, 48000.0 },
                          .masterSettings = { true, 60.0, false, 3.0, false, 9.0, false, 3, true, 5000.0, 9.0, false,
                                              -30.0, 4.0, false, -19.0, false, -4.0 },
                          .keymap = {},
                          .seenManual = true,
                          .deviceState = "<DEVICESETUP name=\"Desk\"/>" };
    written.keymap.set (Action::record, juce::KeyPress ('q'));
    written.write (file);

    {
        // The second write runs out of disk after 50 bytes and must leave the first file whole.
        // Had it emptied or cut that file, the values below would not come back.
        const FullDisk full (50);
        Preferences().write (file);
    }

    const auto read = Preferences::read (file);
    // The de-esser is the exception: its settings come back as the defaults, so the expected
    // values are reset before the comparison.
    written.masterSettings.deessOn = false;
    written.masterSettings.deessHz = MasterSettings().deessHz;
    written.masterSettings.deessAmt = MasterSettings().deessAmt;

    EXPECT_EQ (read.exportSettings, written.exportSettings);
    EXPECT_EQ (read.masterSettings, written.masterSettings);
    EXPECT_EQ (read.keymap.find (juce::KeyPress ('q')), Action::record);
    EXPECT_TRUE (read.seenManual);
    EXPECT_EQ (read.deviceState, written.deviceState);
}

TEST (Preferences, AValueOfAnotherKindIsTakenAsTheNumberItStandsFor)
{
    // A whole number drops the decimals, so 2.9 gives 2, but a switch given 0.5 is on: the value
    // is not first cut down to 0.
    const auto read = readFrom (R"({"compAmount": 2.9, "head": "1.5", "mono": "no", "gateOn": 0, "rollOffOn": 0.5})");

    EXPECT_EQ (read.masterSettings.compAmount, 2);
    EXPECT_EQ (read.exportSettings.head, 1.5);
    EXPECT_FALSE (read.exportSettings.mono);
    EXPECT_FALSE (read.masterSettings.gateOn);
    EXPECT_TRUE (read.masterSettings.rollOffOn);
}

TEST (Preferences, DamageGivesTheDefaults)
{
    // Empty text, an object cut off midway, an array in place of an object, values of the wrong
    // size or kind, and nesting so deep that a parser recursing for each bracket could run out of
    // stack.
    for (const auto& text : { juce::String(), juce::String (R"({"format": 4, "mo)"), juce::String ("[4]"),
                              juce::String (R"({"format": 1e300, "target": "nan", "keys": 7})"),
                              juce::String::repeatedString ("[", 100000) })
    {
        const auto read = readFrom (text);
        EXPECT_EQ (read.exportSettings, ExportSettings());
        EXPECT_EQ (read.masterSettings, MasterSettings());
        EXPECT_EQ (read.keymap.keys, Keymap().keys);
    }
}

//======================================================================================================================
using Devices = WindowTest;

TEST_F (Devices, TheFirstRunPrefersAnInterfaceAndItsOwnOutputAt44100)
{
    // The interface is listed last and 44100 comes after 48000, so taking the first entry of
    // either list would fail.
    desktop.hardware.inputNames = { "Built-in Microphone", "Rate Converter Plugin Using Speex", "Desk 2x2" };
    desktop.hardware.outputNames = { "Built-in Output", "Desk 2x2 Out" };
    desktop.hardware.rates = { 48000.0, 44100.0 };
    launch();

    const auto setup = recorder().deviceManager.getAudioDeviceSetup();
    EXPECT_EQ (setup.inputDeviceName, "Desk 2x2");
    EXPECT_EQ (setup.outputDeviceName, "Desk 2x2 Out");
    EXPECT_EQ (setup.sampleRate, 44100.0);

    // Index 2 is the interface. Without it the choice falls on the microphone, not on the
    // converter that is listed after it.
    desktop.hardware.inputNames.remove (2);
    launch();
    EXPECT_EQ (find<DevicePill>()->inputName(), "Built-in Microphone");
    EXPECT_TRUE (find<DevicePill>()->inputIsBuiltIn());
}

TEST_F (Devices, AChosenSetupIsOpenedAgainJustAsItWas)
{
    desktop.hardware.inputNames.add ("Webcam");
    launch();

    auto setup = recorder().deviceManager.getAudioDeviceSetup();
    setup.inputDeviceName = "Webcam";
    setup.sampleRate = 48000.0;
    // The true marks the setup as the user's own choice, which makes JUCE include it in the device
    // state that it saves. Dispatching the change message here stands in for the message loop, so
    // listeners hear of it before the relaunch.
    recorder().deviceManager.setAudioDeviceSetup (setup, true);
    recorder().deviceManager.dispatchPendingMessages();
    EXPECT_EQ (find<DevicePill>()->inputName(), "Webcam");

    launch();
    EXPECT_EQ (find<DevicePill>()->inputName(), "Webcam");
    EXPECT_EQ (recorder().deviceRate(), 48000.0);
}

//======================================================================================================================
struct SideWindows : VirtualDisplay, WindowTest
{
    // The fixture does not put the main component on the desktop, so this counts the side windows
    // alone.
    static int numWindows() { return juce::Desktop::getInstance().getNumComponents(); }
};

TEST_F (SideWindows, TheyCloseWithTheMainWindowAndTheManualCountsAsSeen)
{
    choose ("Settings");
    choose ("How Quilo works");
    find<Header>()->onLockupClick();
    EXPECT_EQ (numWindows(), 3);
    EXPECT_FALSE (find<HelpButton>()->isPulsing());

    launch();
    EXPECT_EQ (numWindows(), 0);
    EXPECT_FALSE (find<HelpButton>()->isPulsing());
}

TEST_F (SideWindows, ANewShortcutActsShowsAndIsSavedAtOnce)
{
    choose ("Keyboard shortcuts");
    auto* panel = find<KeymapPanel> (nullptr, juce::Desktop::getInstance().getComponent (0));
    ASSERT_NE (panel, nullptr);

    // Tries each height in turn, so the test does not depend on the row height or on where the
    // action is listed.
    for (int y = 0; y < panel->getHeight(); ++y)
    {
        if (panel->rowAt ({ 100, y }) == static_cast<int> (Action::punchAndRoll))
        {
            Mouse (*panel).click ({ 100, y });
            break;
        }
    }

    panel->keyPressed (juce::KeyPress ('p'));

    EXPECT_EQ (Preferences::read (preferencesFile()).keymap.find (juce::KeyPress ('p')), Action::punchAndRoll);
    EXPECT_NE (
        find<juce::Button> ([] (auto& b) { return b.getTooltip().equalsIgnoreCase ("Roll in and record  (p)"); }),
        nullptr);

    // This time the key goes to the main window, which has to know the new shortcut without a
    // relaunch.
    window->keyPressed (juce::KeyPress ('p'));
    EXPECT_FALSE (recorder().isIdle());
}
} // namespace bv::test
