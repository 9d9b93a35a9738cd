/*
 * Damages each kind of file that the program reads back, hundreds of times over, and checks that
 * the reader either turns it down or gives something that works. Each test writes one healthy file
 * and hands it to `damageAndRead`, which overwrites it with a new mutation before each call of the
 * test's own reading step. What a reader accepts goes through `expectUsable`; stored preferences
 * go on to a fake sound card, the mastering chain and the exporter. The files live in a scratch
 * folder that belongs to the fixture.
 */
#include "faults/Mutator.h"
#include "operations/Export.h"
#include "operations/Mastering.h"
#include "platform/AudioReaders.h"
#include "platform/Json.h"
#include "project/ChapterFile.h"
#include "project/InterruptedTake.h"
#include "project/Session.h"
#include "recorder/Recorder.h"
#include "support/FakeInterface.h"
#include "support/OtherPrograms.h"
#include "support/Round.h"
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"
#include "ui/panels/ExportPanel.h"
#include "ui/panels/StripPanel.h"
#include "window/DeviceOpening.h"
#include "window/Preferences.h"
#include "window/Sidecar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>

namespace bv::test
{
namespace
{
constexpr int takeSamples = 6000;

// Linux gives `ru_maxrss` in kilobytes. It is the highest use so far and never falls, so a
// difference of two readings shows only growth beyond the earlier peak.
long peakMegabytes()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A linear search that needs nothing of `Value` but `==`, so settings without an order or a hash
// can be remembered too.
template <typename Value>
bool addIfNew (std::vector<Value>& seen, const Value& value)
{
    if (std::ranges::find (seen, value) != seen.end())
        return false;

    seen.push_back (value);
    return true;
}

/** Whatever a reader accepts must also be safe to play, draw and edit. */
void expectUsable (Chapter& chapter)
{
    const auto length = chapter.length();
    Audio audio (chapter.channels, 3000);

    // The buffer holds 3000 samples, so the second read runs past the end on purpose: with 6000
    // samples it starts at 4000 and asks for 1000 too many. An empty chapter is read at 0 all
    // three times.
    for (const auto position : { int64 { 0 }, std::max<int64> (0, length - 2000), length / 2 })
    {
        chapter.read (audio, 0, audio.getNumSamples(), position);
        // A finite sample less itself is 0, but infinity or NaN less itself is NaN, which equals
        // nothing. That is why the buffer is compared with itself.
        EXPECT_EQ (largestDifference (audio, audio), 0.0f) << "not finite";
    }

    std::array<Bin, 64> bins;
    float peak = 0.0f;

    for (const auto& take : chapter.takes)
        take->peaks->read (1, 0, take->length, bins.data(), static_cast<int> (bins.size()));

    // These results are not checked; the calls only have to come back. They do change the chapter,
    // so a caller that passes the same one again goes on from what the last try left.
    chapter.markRangeMastered (0, length);
    chapter.masteredPeak (0, length, peak);
    chapter.adjustGain (length / 3, length / 2, -3.0);
}

/** Opens a sound card as the window does, passes a block through it, and answers the state that would be stored. */
juce::String expectTheDeviceRuns (const juce::String& storedState)
{
    FakeInterface card;
    Chapter chapter;
    Recorder recorder (chapter);
    // The fake type has to be known to the manager before the device is opened, or a stored state
    // that names it could not be matched.
    recorder.deviceManager.addAudioDeviceType (card.makeDeviceType());
    openAudioDevice (recorder.deviceManager, storedState);
    recorder.deviceManager.addAudioCallback (&recorder);

    // Holds for a damaged state as well: whatever was stored, a card must end up running.
    EXPECT_TRUE (card.isRunning()) << storedState;
    card.run (noise (2048, 0.5f));
    return savedStateOf (recorder.deviceManager);
}

/** Stored settings reach the chain and the encoder by way of the panels. */
void expectAMasterAndAnExport (const Preferences& preferences, const juce::File& take)
{
    StripPanel stripPanel;
    ExportPanel exportPanel;
    stripPanel.setSettings (preferences.masterSettings);
    exportPanel.setSettings (preferences.exportSettings);

    const ScratchFolder output;
    Chapter chapter;
    AcxResult result;
    juce::String error;
    // The range from 0 to 0 is empty, so the take is inserted and nothing is replaced.
    chapter.replaceRange (0, 0, addTake (chapter, take), 0, takeSamples, false);

    // The settings are read back from the panels, not taken from `preferences`, so the chain sees
    // what a panel made of a damaged value.
    EXPECT_TRUE (masterRawWithin (chapter, output.folder, stripPanel.settings(), 0, chapter.length(), error)) << error;
    EXPECT_TRUE (exportChapter (chapter, output / "export", exportPanel.settings(), result, error)) << error;
    expectUsable (chapter);
}

struct DamagedFiles : testing::Test
{
    void SetUp() override
    {
        appendAudio (healthy, take, noise (takeSamples, 0.5f, 1, 2));
        // Gives the chapter pieces of different kinds, so that a saved copy has more to damage
        // than one whole take.
        healthy.splice (2000, 2500, { { -1, 0, 300 }, { 0, 100, 900, true, 0.5f } });
    }

    /** Damages the file again and again, and has it read each time. A crash or a hang fails the test by itself. */
    static void damageAndRead (const juce::File& file, const std::function<void()>& read)
    {
        constexpr long runawayMegabytes = 600; // A sanitizer alone holds back 256 MB of freed memory.
        const auto megabytesBefore = peakMegabytes();
        // A missing file has size 0 too, so this also catches a test that names a file nobody
        // wrote.
        ASSERT_GT (file.getSize(), 0);
        // The mutator keeps its own copy of the healthy bytes, so damage does not pile up as the
        // file is overwritten. Seeding it from the file's name repeats the same series on each
        // run.
        Mutator mutator (bytesOf (file), file.getFileName().hashCode64());

        // Stops at the first try that fails, whose number the trace gives.
        for (int i = 0; i < triesThisRound (200, 10'000) && ! HasFailure(); ++i)
        {
            SCOPED_TRACE ("try " + std::to_string (i));
            // The stream is a temporary, closed at the end of this statement, so the bytes are in
            // the file before `read` opens it.
            std::ofstream (file.getFullPathName().toStdString(), std::ios::binary) << mutator.next();
            read();
            EXPECT_LT (peakMegabytes() - megabytesBefore, runawayMegabytes);
        }
    }

    // The order matters: `session` is built from `projects`, and `take` from `session`.
    const ScratchFolder projects;
    const juce::File session = projects / "Session.quiloproj";
    const juce::File take = session.getChildFile ("take1.wav");
    Chapter healthy;
    juce::String title, error;
};

// The parameter is the list of ffmpeg arguments that sets the format.
struct DamagedAudio : DamagedFiles, testing::WithParamInterface<const char*>
{
};
} // namespace

TEST_F (DamagedFiles, ChapterFiles)
{
    ASSERT_TRUE (saveChapter (healthy, session, "Title", error));

    damageAndRead (session.getChildFile ("chapter.json"),
                   [&]
                   {
                       // A refusal is a fair answer to a damaged file; only a chapter that loads
                       // is put to use.
                       if (Chapter chapter; loadChapter (chapter, session, title, error))
                           expectUsable (chapter);
                   });
}

TEST_F (DamagedFiles, RecordingNotes)
{
    projectfiles::noteRecording (session, take, 100, 200);

    damageAndRead (session.getChildFile ("recording.json"),
                   [&]
                   {
                       // The answer is ignored, as looking through the folder only has to survive
                       // the damaged note.
                       projectfiles::findRecoverable (projects.folder, {});

                       if (Chapter chapter;
                           projectfiles::restoreInterruptedTake (chapter, projectfiles::interruptedTake (session)))
                           expectUsable (chapter);

                       // Whatever the note says, reading it must not cost the narrator the
                       // recording itself.
                       EXPECT_TRUE (take.existsAsFile());
                   });
}

TEST_F (DamagedFiles, PeakCaches)
{
    damageAndRead (Peaks::cacheFileFor (take),
                   [&]
                   {
                       // Read into a new object, so that a cache given up halfway never reaches
                       // the chapter, which then keeps the peaks it had.
                       if (auto peaks = std::make_unique<Peaks>(); peaks->readCache (take))
                           healthy.takes[0]->peaks = std::move (peaks);

                       expectUsable (healthy);
                   });
}

TEST_F (DamagedFiles, Sidecars)
{
    writeSidecar (healthy, take);

    damageAndRead (sidecarFor (take),
                   [&]
                   {
                       Chapter chapter;
                       chapter.replaceRange (0, 0, addTake (chapter, take), 0, takeSamples, false);
                       applySidecar (chapter, take);

                       // A sidecar may change how the take is treated, but not how long the
                       // chapter is.
                       EXPECT_EQ (chapter.length(), takeSamples);
                       expectUsable (chapter);
                   });
}

TEST_F (DamagedFiles, Preferences)
{
    // Comes first so that JUCE's message manager outlives the panels and devices made below.
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto file = projects / "settings.json";

    Preferences stored;
    stored.exportSettings = { .format = ExportSettings::wav24, .head = 0.5, .tail = 1.0 };
    stored.masterSettings.rollOffOn = true;
    stored.keymap.set (Action::undo, juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    stored.deviceState = expectTheDeviceRuns (R"(<DEVICESETUP deviceType="Fake" audioDeviceRate="48000"
        audioInputDeviceName="Studio Interface" audioOutputDeviceName="Studio Interface" audioDeviceInChans="1"
        audioDeviceBufferSize="256"/>)");
    stored.write (file);

    // Most damage gives the defaults, which need not be tried again and again.
    std::vector<juce::String> devices;
    // What has been tried already, so that a device or an export is run once for each distinct
    // outcome.
    std::vector<std::pair<MasterSettings, ExportSettings>> settings;

    damageAndRead (file,
                   [&]
                   {
                       const auto preferences = Preferences::read (file);

                       if (addIfNew (devices, preferences.deviceState))
                           expectTheDeviceRuns (preferences.deviceState);

                       if (addIfNew (settings, { preferences.masterSettings, preferences.exportSettings }))
                           expectAMasterAndAnExport (preferences, take);

                       // What is written back must not be damaged in its turn.
                       preferences.write (file);
                       // The next try does not build on this file, as it starts again from the
                       // mutator's healthy copy.
                       EXPECT_TRUE (readJsonFile (file).isObject());
                   });
}

TEST_P (DamagedAudio, Files)
{
    // The name ends in .mp3 for every format, while the parameter decides what is inside.
    const auto file = encodeWithFfmpeg (take, GetParam(), projects / "audio.mp3");

    damageAndRead (file,
                   [&]
                   {
                       auto reader = openAudioFile (file);

                       if (reader == nullptr)
                           return;

                       Chapter chapter;
                       auto peaks = std::make_unique<Peaks>();
                       // The peaks, the channels and the rate must be taken before `addTake`,
                       // since moving leaves `reader` and `peaks` null.
                       peaks->buildFrom (*reader);
                       chapter.channels = peaks->channels;
                       chapter.rate = reader->sampleRate;
                       chapter.addTake (file, std::move (reader), std::move (peaks));
                       chapter.replaceRange (0, 0, 0, 0, chapter.takes[0]->length, false);
                       expectUsable (chapter);
                   });
}

INSTANTIATE_TEST_SUITE_P (EveryFormat, DamagedAudio,
                          testing::Values ("-f wav -c:a pcm_s24le", "-f wav -c:a pcm_f32le -rf64 always", "-f aiff",
                                           "-f flac", "-f mp3 -q:a 5"));
} // namespace bv::test
