/*
 * Tests mastering through its panel: what Apply renders, what the preview plays, and when the
 * chapter is measured or measured again. Measuring goes on beside the test's own thread, so some
 * tests count the samples read from a silent take, and hold the chapter's lock to make an edit
 * overtake a measurement. Their bounds on that count show whether a measurement ran, was reused or
 * was given up.
 */
#include "WindowTest.h"

#include "ui/panels/StripPanel.h"

#include <atomic>
#include <thread>

namespace bv::test
{
namespace
{
/** A silent take that counts how much of it has been read. */
class CountingReader : public juce::AudioFormatReader
{
public:
    CountingReader (int64 length, std::atomic<int64>& counter)
        : AudioFormatReader (nullptr, "Counting"),
          count (counter)
    {
        sampleRate = second;
        numChannels = 1;
        lengthInSamples = length;
        usesFloatingPointData = true;
    }

    // Counts the samples asked for, so reading a passage twice counts twice. The counter is atomic
    // because a measurement may read while the test looks at it.
    bool readSamples (int* const* dest, int, int destStart, int64, int numSamples) override
    {
        std::fill_n (dest[0] + destStart, numSamples, 0);
        count += numSamples;
        return true;
    }

private:
    std::atomic<int64>& count;
};
} // namespace

struct Mastering : WindowTest
{
    // The window goes first because its chapter may hold a CountingReader that refers to
    // samplesRead. Members of this struct are destroyed before those of the base, so a job still
    // reading would otherwise count into a dead variable.
    ~Mastering() override { window = nullptr; }

    StripPanel& panel() { return *find<StripPanel>(); }

    void layInCountedTake (int64 length)
    {
        const auto take = chapter().addTake ({}, std::make_unique<CountingReader> (length, samplesRead), nullptr);
        chapter().replaceRange (0, 0, take, 0, length, false);
    }

    std::atomic<int64> samplesRead = 0;
};

TEST_F (Mastering, ApplyMastersTheSelectionAloneAndThenMeasuresTheChapter)
{
    open (speech (6 * second));
    recorder().setSelection (0, 3 * second);
    click ("Master selection");
    EXPECT_FALSE (canClick ("Undo"));

    click ("Apply");
    EXPECT_EQ (status().busyText, "Mastering the selection");
    EXPECT_FALSE (recorder().preview.isOn());
    settle();

    EXPECT_EQ (chapter().rawRunsWithin (0, 6 * second), (std::vector<SampleRange> { { 3 * second, 6 * second } }));
    EXPECT_FALSE (recorder().hasSelection());
    EXPECT_TRUE (status().measurement);
    EXPECT_FALSE (preferencesFile().exists());

    // A selection that is mastered throughout offers nothing to do. Reaching to 4 * second takes
    // in one raw second, and that is enough.
    recorder().setSelection (0, second);
    EXPECT_FALSE (canClick ("Master"));
    recorder().setSelection (0, 4 * second);
    EXPECT_TRUE (canClick ("Master"));
}

TEST_F (Mastering, WhatThePreviewPlaysIsWhatApplyRendersRollOffIncluded)
{
    for (const auto& [rate, channels] : { std::pair { 44100.0, 1 }, std::pair { 48000.0, 2 } })
    {
        SCOPED_TRACE (rate);
        // Faint noise on every channel, with speech added to the last one only, so in the stereo
        // pass a mix-up of channels would show.
        auto voice = noise (3 * second, 0.0003f, 1, channels);
        voice.addFrom (channels - 1, 0, speech (3 * second), 0, 0, 3 * second);

        desktop.hardware.rates = { rate };
        launch();
        open (voice, rate);
        click ("Master");
        panel().rollOffModule.setOn (true);
        panel().rollOffKnob.setValue (0.0);
        panel().onChange();
        click ("Play from beginning");
        auto heard = feed (noise (2 * second, 0.0f));
        // Refers to the samples in heard without copying them, starting after the preview's
        // latency so that both begin at the same sample. Two seconds are fed to leave room for
        // that latency before the one second compared.
        const Audio preview (heard.getArrayOfWritePointers(), channels, recorder().preview.latency(), second);

        click ("Apply");
        settle();
        auto master = readAll (chapter());
        master.setSize (channels, second, true);
        EXPECT_TRUE (soundTheSame (preview, master));
    }
}

TEST_F (Mastering, CancelKeepsTheOldSettingsAndThePanelOutlivesItsOwnClick)
{
    open (speech (second));
    click ("Master");
    panel().gateModule.setOn (false);

    // The panel must outlive the click, since its own button is still on the call stack. The
    // pointer turns null once the panel is deleted, which is expected by the end of settle.
    const juce::Component::SafePointer<StripPanel> cancelled (&panel());
    click ("Cancel");
    EXPECT_NE (cancelled, nullptr);
    settle();
    EXPECT_EQ (cancelled, nullptr);

    click ("Master");
    EXPECT_TRUE (panel().settings().gateOn);
}

TEST_F (Mastering, TheLampsShowAMeasurementOnlyWhileTheChapterIsAsMeasured)
{
    open (speech (second));
    record (speech (second, 2));

    // An undo, a further take and another file opened: each must clear the measurement made just
    // before it.
    const std::array<std::function<void()>, 3> changes { [&] { press (Action::undo); },
                                                         [&] { record (speech (1000, 3)); },
                                                         [&]
                                                         {
                                                             drop (scratch / "opened.wav");
                                                             answer ("Open opened?", "Open it");
                                                         } };

    for (const auto& change : changes)
    {
        click ("Test");
        settle();
        ASSERT_TRUE (status().measurement);
        EXPECT_NEAR (status().measurement->peakDb, -14.0, 0.2);

        change();
        settle();
        EXPECT_FALSE (status().measurement);
    }
}

TEST_F (Mastering, OpeningThePanelAgainReadsTheChapterOnlyIfItHasChanged)
{
    layInCountedTake (10 * second);

    // The first opening reads the chapter, the second finds it unchanged and does not, and the
    // third follows a cut to nine seconds and reads again. Nine seconds is therefore a threshold
    // that suits all three.
    for (const auto& [edit, reads] : { std::pair { false, true }, { false, false }, { true, true } })
    {
        if (edit)
            chapter().truncate (9 * second);

        samplesRead = 0;
        click ("Master");
        click ("Play from beginning");
        click ("Cancel");

        // What an opening began to measure reads on after the panel has gone, and is counted with that opening.
        settle();

        // Playback reads a little by itself, but never the whole.
        EXPECT_EQ (samplesRead >= 9 * second, reads);
    }
}

TEST_F (Mastering, AnEditThatOvertakesThePanelsMeasurementHasTheChapterMeasuredAgain)
{
    layInCountedTake (600 * second);

    {
        // The measurement cannot get past this, so neither could a panel that waited for it.
        const std::scoped_lock hold (chapter().lock);
        click ("Master");
        chapter().truncate (100 * second);
    }

    click ("Play from beginning");
    // The new measurement reads the remaining 100 seconds in full. The upper bound leaves under 60
    // seconds for the outdated one and playback, so the first cannot have run on through its 600.
    EXPECT_GE (samplesRead, 100 * second);
    EXPECT_LT (samplesRead, 160 * second);
}

// The panel measures the voice as it opens, and an edit after that must not leave the de-esser on the old answer.
TEST_F (Mastering, TheDeEsserIsTunedOnceInARunToTheChapterAsItIsWhenSwitchedOn)
{
    constexpr int essSamples = second / 5;
    auto esses = speech (4 * second);

    // Twenty tones from 5000 to 5950 Hz are laid over each other in bursts of a fifth of a second,
    // one at the start of each of the four seconds.
    for (auto hz = 5000.0; hz < 6000.0; hz += 50.0)
        for (int ess = 0; ess < 4; ++ess)
            esses.addFrom (0, 5 * ess * essSamples, sine (essSamples, hz, 0.02f), 0, 0, essSamples);

    record (speech (4 * second));
    click ("Master");

    // By then the voice without esses has been measured.
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    chapter().clear();
    appendAudio (chapter(), scratch / "esses.wav", esses);

    panel().deessModule.setOn (true);
    panel().onChange();
    EXPECT_NEAR (panel().settings().deessHz, 5075.0, 75.0);
    EXPECT_TRUE (panel().note().startsWith ("Frequency set to ")) << panel().note();

    click ("Cancel");
    click ("Master");
    // In the second opening the frequency is set by hand before the module is switched on, and the
    // automatic tuning must not replace it.
    panel().deessHzKnob.setValue (4000.0);
    panel().deessModule.setOn (true);
    panel().onChange();
    EXPECT_EQ (panel().settings().deessHz, 4000.0);
}

TEST_F (Mastering, AnAutomaticMeasurementGivesUpOnceAnEditHasOutdatedIt)
{
    layInCountedTake (600 * second);
    press (Action::selectAll);

    {
        // The measurement that an abandoned bar starts cannot get past this until the edit has been made.
        const std::scoped_lock hold (chapter().lock);
        choose ("Repairs for the selection");
        find<EditBar>()->onArm (EditBar::Dial::volume);
        requestQuit();
        answer ("Save before closing?", "Cancel");
        chapter().truncate (590 * second);
    }

    settle();
    // Had the outdated measurement run to its end, it would have read about 590 seconds.
    EXPECT_LT (samplesRead, 60 * second);
    EXPECT_FALSE (status().measurement);
}
} // namespace bv::test
