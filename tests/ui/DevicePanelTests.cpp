/*
 * Runs the audio device panel against a real juce::AudioDeviceManager whose working devices come
 * from FakeInterface. A test sets up the fake hardware, then calls open, which registers it, opens
 * a device and builds the panel; after that it works the lists and the latency switch and reads
 * back both the panel and the manager. Changes made in the manager or in a measured delay reach
 * the panel while messages run, so those tests wait for them.
 */
#include "support/FakeInterface.h"
#include "support/MessageLoop.h"
#include "support/Mouse.h"
#include "support/ScratchFolder.h"
#include "support/Variable.h"
#include "ui/panels/DevicePanel.h"

#include <gtest/gtest.h>

#include <optional>

namespace bv::test
{
namespace
{
// Stands for a driver that is present but finds nothing, so the panel has a driver to list and no
// devices to offer.
struct DriverWithoutDevices : juce::AudioIODeviceType
{
    explicit DriverWithoutDevices (const char* name) : juce::AudioIODeviceType (name) { }

    void scanForDevices() override { }
    juce::StringArray getDeviceNames (bool) const override { return {}; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice*, bool) const override { return -1; }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return nullptr; }
};

class AudioTab : public testing::Test
{
protected:
    static constexpr int fast = 0, normal = 1, safe = 2;

    void open()
    {
        hardware.inputNames.add ("Second Interface");
        manager.addAudioDeviceType (hardware.makeDeviceType());
        ASSERT_EQ (manager.initialise (2, 2, nullptr, true), "");
        panel.emplace (manager);
    }

    // Options are 62 pixels wide, so the clicks land at their middles, 31, 93 and 155.
    void clickLatency (int choice) { Mouse (panel->latencySwitch).click ({ 31 + 62 * choice, 25 }); }
    int bufferSize() { return manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(); }

    // Members go in reverse order: the panel before the manager it uses, the manager before the
    // hardware behind its devices, and JUCE last.
    juce::ScopedJuceInitialiser_GUI gui;
    FakeInterface hardware;
    juce::AudioDeviceManager manager;
    std::optional<DevicePanel> panel;
};

TEST_F (AudioTab, ALatencyIsSnappedToWhatTheInterfaceOffers)
{
    hardware.bufferSizes = { 576, 144, 288, 1152 };
    open();
    EXPECT_EQ (panel->latencySwitch.selected, normal);

    // Starts away from normal, which is selected after open, so that each click changes the size.
    for (const auto& [choice, size] : { std::pair { fast, 144 }, { safe, 1152 }, { normal, 288 } })
    {
        clickLatency (choice);
        EXPECT_EQ (bufferSize(), size);
        EXPECT_EQ (panel->latencySwitch.selected, choice);
    }

    // Two buffers, and one more of latency each way.
    const auto* expected = "about 26.1224 ms behind your voice   ·   288 samples";
    // 4 x 288 = 1152 samples, which at 44100 a second last 26.1224 ms.
    EXPECT_EQ (panel->latencyText(), juce::String::fromUTF8 (expected));
}

TEST_F (AudioTab, TheReadoutCountsWhatTheSoundServerHoldsOfTheOutput)
{
    // ALSA's default device records through the sound server; it plays through it, or straight to a card.
    constexpr auto throughTheServer = "pcm.pulse { type pulse }\n"
                                      "pcm.!default { type asym capture.pcm pulse playback.pcm pulse }";
    constexpr auto toACard = "pcm.pulse { type pulse }\n"
                             "pcm.!default { type asym capture.pcm pulse playback.pcm { type hw card 0 } }";

    const ScratchFolder folder;
    // What the server holds. It shows in the first case as 300 ms on top of 46.44, which is 4 x
    // 512 samples at 44100 a second, and not in the second, where playback goes straight to a
    // card.
    const Variable latency ("PULSE_LATENCY_MSEC", "300");
    hardware.driverName = "ALSA";
    hardware.inputNames = { "Default ALSA Input" };
    hardware.outputNames = { "Default ALSA Output" };
    open();

    // Two buffers and one more of latency each way, as the device reports them, and what the server holds.
    for (const auto& [settings, expected] :
         { std::pair { throughTheServer, "about 346.44 ms" }, { toACard, "about 46.4399 ms" } })
    {
        const auto file = folder / (juce::String (settings == toACard ? "card" : "server") + ".conf");
        file.replaceWithText (settings);
        const Variable alsaSettings ("ALSA_CONFIG_PATH", file.getFullPathName().toRawUTF8());

        // Built again after the variable is set, so that the readout is worked out from this
        // case's file.
        panel.emplace (manager);
        EXPECT_TRUE (panel->latencyText().startsWith (expected)) << panel->latencyText();
    }
}

TEST_F (AudioTab, TheReadoutSaysHowLateTheInputHasBeenMeasuredToBeAndFollowsIt)
{
    open();
    auto lateSeconds = 0.5;
    panel.emplace (manager, [&] { return lateSeconds; });

    // Two buffers and one more of latency each way, and the input that is late.
    EXPECT_TRUE (panel->latencyText().startsWith ("about 546.44 ms")) << panel->latencyText();

    // Nothing tells the panel of the new value; it has to ask the function again by itself while
    // messages run.
    lateSeconds = 1.25;
    EXPECT_TRUE (runMessagesUntil ([&] { return panel->latencyText().startsWith ("about 1296.44 ms"); }))
        << panel->latencyText();
}

TEST_F (AudioTab, AnInterfaceWithOneSizeLightsFastOnly)
{
    hardware.bufferSizes = { 512 };
    open();
    clickLatency (safe);
    EXPECT_EQ (panel->latencySwitch.selected, fast);
}

TEST_F (AudioTab, TheListsChooseTheDevicesAndFollowChangesMadeElsewhere)
{
    open();
    EXPECT_FALSE (panel->driverBox.isVisible());
    const auto original = manager.getAudioDeviceSetup();

    // Item 0 is no device, which the manager knows as an empty name; the second interface is item
    // 2.
    for (const auto& [index, name] : { std::pair { 2, "Second Interface" }, { 0, "" } })
    {
        panel->inputBox.setSelectedItemIndex (index, juce::sendNotificationSync);
        EXPECT_EQ (manager.getAudioDeviceSetup().inputDeviceName, name);
        EXPECT_EQ (manager.getAudioDeviceSetup().outputDeviceName, original.outputDeviceName);
    }

    // The manager announces the change by a message, so the list catches up once messages run.
    manager.setAudioDeviceSetup (original, true);
    EXPECT_TRUE (runMessagesUntil ([&] { return panel->inputBox.getText() == original.inputDeviceName; }));
}

TEST_F (AudioTab, TheDriverListHoldsTheCurrentDriverAndThoseFitForRecording)
{
    for (const auto* name : { "Other", "ALSA" })
        manager.addAudioDeviceType (std::make_unique<DriverWithoutDevices> (name));

    open();
    EXPECT_TRUE (panel->driverBox.isVisible());
    // ALSA and the fake interface's type are listed; Other is left out.
    EXPECT_EQ (panel->driverBox.getNumItems(), 2);
    EXPECT_EQ (panel->driverBox.getText(), FakeInterface::typeName);

    manager.closeAudioDevice(); // Or the manager would sleep for the old driver to let go of it.
    panel->driverBox.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "ALSA");
    EXPECT_EQ (panel->inputBox.getNumItems(), 1);
}

TEST_F (AudioTab, AChoiceThatCannotBeOpenedShowsAsNoDevice)
{
    open();
    // Set after open, so the first device has opened and the next attempt fails.
    hardware.openError = "Busy";
    panel->inputBox.setSelectedItemIndex (2, juce::sendNotificationSync);

    EXPECT_EQ (panel->inputBox.getText(), "<none>");
    EXPECT_EQ (panel->latencyText(), "no device open");
    EXPECT_FALSE (panel->latencySwitch.isEnabled());
    EXPECT_FALSE (panel->testButton.isEnabled());
}
} // namespace
} // namespace bv::test
