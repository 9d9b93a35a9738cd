/*
 * Plays and records through a simulated device whose rate, block size and channels differ from the
 * chapter's. Known signals go in at one end and are checked at the other: steady tones show gaps
 * and level errors, and coded samples show positions. Lengths given to the device count at its own
 * rate, while playheads, takes and chapter lengths count at the chapter's, so the expected values
 * are converted between the two. Other tests cover which side decides the format, restarts and
 * device names.
 */
#include "Studio.h"

namespace bv::test
{
namespace
{
/** How far audio strays from any steady tone of this pitch: a gap or a repeated sample shows as a large value. */
float roughness (const Audio& audio, int from, double hz, double rate)
{
    // Samples of a steady tone obey x[i] + x[i + 2] = 2 cos(w) x[i + 1], whatever its phase and
    // level. For 1,000 Hz at 48 kHz the factor is about 1.983.
    const auto twiceCosine = static_cast<float> (2.0 * std::cos (juce::MathConstants<double>::twoPi * hz / rate));
    const auto* x = audio.getReadPointer (0);
    auto worst = 0.0f;

    for (int i = from; i + 2 < audio.getNumSamples(); ++i)
        worst = std::max (worst, std::abs (x[i] + x[i + 2] - twiceCosine * x[i + 1]));

    return worst;
}
} // namespace

TEST (Device, AToneCrossesTheEdgeUnbrokenBothWaysWhateverTheBlocks)
{
    struct Case
    {
        double rate;
        // The size the recorder is prepared for and the size that then comes may differ widely, as
        // with 64 announced and 1,025 delivered.
        int announcedBlock, realBlock, inputs;
    };

    for (const auto& c : { Case { 48000.0, 256, 256, 1 }, Case { 48000.0, 64, 1025, 2 }, Case { 48000.0, 512, 512, 0 },
                           Case { 192000.0, 32, 33, 1 }, Case { 22050.0, 128, 5000, 1 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz in blocks of " << c.realBlock);
        const auto second = static_cast<int> (c.rate);

        Studio studio (0, c.realBlock, 44100.0, c.inputs);
        appendAudio (studio.chapter, studio.scratch / "tone.wav", sine (2 * 44100, 1000.0, 0.5f));
        studio.openDevice (c.realBlock, c.rate, c.inputs);
        // Prepares the recorder again after the opening, this time with the announced block size.
        studio.recorder.prepareForDevice (c.rate, c.inputs, 2, c.announcedBlock);
        studio.listen (second / 2);

        studio.recorder.play();
        const auto heard = studio.listen (second);
        // One second at the device's rate must move the playhead by one second of the chapter,
        // which is 44,100 samples at any device rate.
        EXPECT_NEAR (static_cast<double> (studio.recorder.playhead()), 44100.0, 2.0);
        EXPECT_NEAR (heard.getMagnitude (second / 2, second / 2), 0.5f, 0.01f);
        // The first fiftieth of a second is left out, as the tone starts there and is not yet
        // steady.
        EXPECT_LT (roughness (heard, second / 50, 1000.0, c.rate), 0.001f);

        // With no inputs there is nothing to record, so that case ends with playback.
        if (c.inputs == 0)
            continue;

        studio.recorder.punch (false);
        studio.run (sine (second, 1000.0, 0.5f, c.rate));
        studio.recorder.finishTake();

        const auto take = readAudio (studio.sessionFile ("take1.wav"));
        // A second of input at any device rate becomes 44,100 samples in the file.
        EXPECT_NEAR (take.getNumSamples(), 44100, 2);
        EXPECT_NEAR (take.getMagnitude (22050, 20000), 0.5f, 0.01f);
        EXPECT_LT (roughness (take, 1000, 1000.0, 44100.0), 0.001f);
    }
}

TEST (Device, AStereoChapterKeepsItsSidesAcrossTheEdgeAndAtAnySpeed)
{
    auto tone = sine (3 * 44100, 441.0, 0.5f, 44100.0, 2);
    // The right side is at 0.5 * 0.2 = 0.1, so swapped or mixed sides would show in the levels
    // below.
    tone.applyGain (1, 0, tone.getNumSamples(), 0.2f);

    for (const auto& [deviceRate, speed] : { std::pair { 44100.0, 1.0 }, { 48000.0, 1.0 }, { 44100.0, 2.0 } })
    {
        SCOPED_TRACE (testing::Message() << deviceRate << " Hz at speed " << speed);
        Studio studio;
        studio.chapter.channels = 2;
        appendAudio (studio.chapter, studio.scratch / "tone.wav", tone);
        studio.openDevice (512, deviceRate);
        studio.recorder.setSpeed (speed);
        studio.recorder.play();

        const auto heard = studio.listen (20'000);
        EXPECT_NEAR (heard.getMagnitude (0, 10'000, 10'000), 0.5f, 0.01f);
        EXPECT_NEAR (heard.getMagnitude (1, 10'000, 10'000), 0.1f, 0.01f);
    }
}

TEST (Device, ThePreRollAndTheTakeAreAtTheChaptersRateWhateverTheDevices)
{
    Studio studio (100'000);
    studio.openDevice (512, 96000.0);
    studio.recorder.setCursor (60'000);
    studio.recorder.punch (true);
    // A second at the chapter's rate, so playback starts at 15,900. Taken as 96,000 samples, it
    // would begin before the chapter does.
    EXPECT_EQ (studio.recorder.playhead(), 60'000 - 44100);

    // The pre-roll uses up 96,000 of these device samples, which leaves about 4,000 for the take.
    studio.speak (100'000);
    studio.recorder.finishTake();
    EXPECT_EQ (studio.chapter.takes.back()->reader->sampleRate, 44100.0);
}

TEST (Device, AChapterWithAllItsAudioDeletedKeepsItsFormatForUndo)
{
    Studio studio (1000);
    // Cuts all the audio away but keeps the format, so an undo brings the audio back at its own
    // rate. Only after clear() may the device set a new format.
    studio.chapter.truncate (0);
    studio.openDevice (512, 48000.0, 2);
    EXPECT_EQ (studio.chapter.rate, 44100.0);
    EXPECT_EQ (studio.chapter.channels, 1);

    studio.chapter.clear();
    studio.openDevice (512, 48000.0, 2);
    EXPECT_EQ (studio.chapter.rate, 48000.0);
    EXPECT_EQ (studio.chapter.channels, 2);
}

TEST (Device, ATakeStartedRightAfterOpeningAFileIsAtThatFilesRate)
{
    // The device has been running, and restarts for the new rate as the take begins: it is all the take's.
    Studio studio;
    studio.listen (44100);
    studio.chapter.rate = 22050.0;
    appendAudio (studio.chapter, studio.scratch / "opened.wav", coded (0, 1000));

    studio.recorder.punch (false);
    studio.speak (44100);
    studio.recorder.finishTake();
    // The 44,100 samples spoken at 44.1 kHz last a second, which is 22,050 samples at the file's
    // rate, after the 1,000 already there.
    EXPECT_NEAR (static_cast<double> (studio.chapter.length()), 1000 + 22050, 100);
}

TEST (Device, PlaybackGoesOnFromWhereItWasAfterARestart)
{
    Studio studio (100'000);
    studio.recorder.play();
    studio.listen (1000);
    studio.openDevice (64, 44100.0);
    // Start and length of what is heard: it goes on at sample 1,000, with nothing skipped or
    // repeated.
    EXPECT_EQ (runsOf (studio.listen (1000)), "1000+1000");
}

TEST (Device, ItsNameTellsAnInterfaceFromABuiltInMicrophone)
{
    Studio studio;
    EXPECT_EQ (studio.recorder.inputDeviceName(), "Studio Interface");
    EXPECT_FALSE (looksBuiltIn (studio.recorder.inputDeviceName()));
    EXPECT_TRUE (looksBuiltIn ("HD WebCam C1"));

    Chapter chapter;
    // This recorder never had a device opened.
    EXPECT_EQ (Recorder (chapter).inputDeviceName(), "no device");
}
} // namespace bv::test
