/*
 * Plays chapters through a Recorder on a fake interface and checks what comes out. Plain playback
 * is read off position codes, so a string such as "21000+4096" tells which part of the original
 * audio was heard. The tests of speed and of the processing chain use tones or noise, and compare
 * levels or a master rendered separately. Studio::listen also has catchUpWithDisk called; the
 * stalled-disk test goes to the hardware directly to leave that out.
 */
#include "Studio.h"
#include "dsp/Engine.h"
#include "dsp/MasterSettings.h"
#include "dsp/RollOff.h"
#include "recorder/ReadAhead.h"

#include <future>

namespace bv::test
{
namespace
{
Audio part (const Audio& audio, int start, int length)
{
    Audio result (audio.getNumChannels(), length);

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        result.copyFrom (channel, 0, audio, channel, start, length);

    return result;
}

struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};
} // namespace

TEST (Playback, ItPlaysTheChapterAsItNowStands)
{
    Studio studio (200'000);
    studio.recorder.play();
    EXPECT_EQ (runsOf (studio.listen (1000)), "0+1000");
    studio.recorder.stop();

    studio.chapter.replaceRange (0, 20'000, -1, 0, 0, false);
    studio.recorder.play();
    EXPECT_EQ (runsOf (studio.listen (1000)), "20000+1000");

    // An edit that lands while playing, as a finished master does. It also moves the end.
    studio.chapter.replaceRange (0, 160'000, -1, 0, 0, false);
    studio.recorder.catchUpWithDisk();
    static_assert (ReadAhead::samplesKeptOnEdit == 4096);
    // The playhead is at 1000 when the chapter shrinks to codes 180000 to 199999. The 4096 samples
    // kept from before the edit play first, 21000 to 25095. Position 5096 of the new chapter is
    // then code 185096, with 14,904 samples to its end, which leaves 1000 of the 20,000 silent.
    EXPECT_EQ (runsOf (studio.listen (20'000)), "21000+4096 185096+14904 silence+1000");
    EXPECT_TRUE (studio.recorder.isIdle());
}

TEST (Playback, ALateDiskCostsAPauseButNoWordsAndThePlayheadWaits)
{
    Studio studio (200'000);
    studio.recorder.play();

    {
        const std::scoped_lock stallTheDisk (studio.chapter.lock);
        // The blocks run on another thread while this one holds the chapter's lock, so a callback
        // that waited for the lock would hang the test. Nothing beyond the 65,536 samples read
        // ahead can arrive: 70,000 - 65,536 = 4464 are silent.
        auto audioThread = std::async (std::launch::async, [&] { return studio.hardware.run (silence (70'000)); });
        EXPECT_EQ (runsOf (audioThread.get()), "0+65536 silence+4464");
        EXPECT_EQ (studio.recorder.playhead(), 65536);
    }

    studio.recorder.catchUpWithDisk();
    EXPECT_EQ (runsOf (studio.listen (1000)), "65536+1000");
}

TEST (Playback, ASelectionPlaysToItsLastSampleAndListenersHearOfTheEnd)
{
    ChangeCounter listener;
    Studio studio (100'000);
    studio.recorder.addChangeListener (&listener);
    studio.recorder.setSelection (1001, 3002);
    studio.recorder.playOrPause();
    // Change messages are posted, not delivered at once. Those from starting to play are flushed
    // here and the count zeroed, so that they are not taken for news of the end.
    studio.recorder.dispatchPendingMessages();
    listener.changes = 0;

    EXPECT_EQ (runsOf (studio.listen (3000)), "1001+2001 silence+999");
    EXPECT_TRUE (studio.recorder.isIdle());
    EXPECT_EQ (studio.recorder.playhead(), 1001);

    while (listener.changes == 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

TEST (Playback, APauseIsSilentAndResumesOnTheNextSample)
{
    Studio studio (100'000);
    studio.recorder.playOrPause();
    studio.listen (1000);

    studio.recorder.playOrPause();
    // The input is coded rather than silent, so a microphone let through during the pause would
    // show in the runs.
    EXPECT_EQ (runsOf (studio.run (coded (0, 1000))), "silence+1000");

    studio.recorder.playOrPause();
    EXPECT_EQ (runsOf (studio.listen (1000)), "1000+1000");
}

TEST (Playback, ItBeginsAtTheChaptersRateEvenBeforeTheTimerHasSeenItChange)
{
    Studio studio (100'000);
    studio.chapter.rate = 48000.0;
    studio.recorder.play();

    EXPECT_EQ (studio.recorder.workRate(), 48000.0);
}

TEST (Playback, ProofListeningIsFasterAtTheSamePitchWithNoGaps)
{
    constexpr int second = 44100;

    for (const auto blockSize : { 32, 512, 10'000 })
    {
        Studio studio (0, blockSize);
        appendAudio (studio.chapter, studio.scratch / "tone.wav", sine (5 * second, 441.0, 0.5f));
        studio.recorder.setSpeed (3.0);
        studio.recorder.play();
        studio.listen (second / 10);

        const auto from = studio.recorder.playhead();
        const auto heard = studio.listen (second);
        EXPECT_NEAR (static_cast<double> (studio.recorder.playhead() - from), 3.0 * second, 0.3 * second);
        EXPECT_NEAR (heard.getRMSLevel (0, 0, second), 0.5 / std::sqrt (2.0), 0.005);

        constexpr int period = 100;
        // A 441 Hz tone at 44100 repeats after 100 samples, so the sound should equal itself one
        // period later. A gap or a jump in phase would not.
        EXPECT_LT (largestDifference (part (heard, 0, second - period), part (heard, period, second - period)), 0.02f);
    }
}

TEST (Playback, ThroughTheChainItIsTheMasterFromTheFirstBlockToTheSelectionsEnd)
{
    constexpr int start = 60'000, end = 70'000;

    // The device is started on a mono chapter, which then becomes stereo, as when a file is opened.
    Studio studio;
    studio.chapter.channels = 2;
    auto master = noise (120'000, 0.1f, 1, 2);
    // The chapter gets the raw noise first; `master` is then processed in place and becomes the
    // expected result.
    appendAudio (studio.chapter, studio.scratch / "voice.wav", master);

    strip::Engine engine;
    engine.params = paramsFor ({ .ceiling = -12.0 });
    engine.prepare (44100.0, 2);
    engine.seedLeveler (-30.0, -40.0);
    // The roll-off comes before the engine, and both run from the chapter's first sample, so their
    // state at 60,000 reflects what went before. Playback that starts there has to match exactly.
    RollOff (44100.0, 60.0).process (master.getArrayOfWritePointers(), 2, master.getNumSamples());
    engine.process (master.getArrayOfWritePointers(), 2, master.getNumSamples());

    auto& preview = studio.recorder.preview;
    preview.setParams (engine.params);
    preview.setRollOff (true, 60.0);
    preview.seed (-30.0, -40.0);
    preview.switchOn();
    studio.recorder.setSelection (start, end);
    studio.recorder.play();
    ASSERT_EQ (preview.latency(), engine.latency());

    // The engine's output lags its input by its latency, so the selection's last samples come out
    // that much later.
    const auto length = end - start + engine.latency();
    const auto heard = studio.listen (length + 10);
    EXPECT_EQ (largestDifference (part (heard, 0, length), part (master, start, length)), 0.0f);
    EXPECT_EQ (runsOf (part (heard, length, 10)), "silence+10");
    EXPECT_TRUE (studio.recorder.isIdle());

    // After a pause the chain is warmed up to where playing goes on, not to where it began.
    studio.recorder.play();
    studio.listen (engine.latency() + 5000);
    studio.recorder.pause();
    const auto pausedAt = static_cast<int> (studio.recorder.playhead());
    studio.recorder.resume();
    EXPECT_EQ (largestDifference (studio.listen (5000), part (master, pausedAt, 5000)), 0.0f);

    preview.switchOff();
    EXPECT_EQ (preview.latency(), 0);
}

TEST (Playback, TheChainFollowsItsSettingsWhilePlayingAndAMonoChapterIsInBothEars)
{
    Studio studio;
    appendAudio (studio.chapter, studio.scratch / "rumble.wav", sine (200'000, 20.0, 0.5f));

    auto& preview = studio.recorder.preview;
    strip::Params params;
    params.raw = true;
    preview.setParams (params);
    preview.switchOn();
    studio.recorder.play();

    // Lets the filter settle for 40,000 samples, then measures. A 20 Hz wave takes 2205 samples at
    // 44100, so 5000 hold two whole periods and their peaks. Four calls use 180,000 of the 200,000
    // samples.
    const auto settledPeak = [&]
    {
        studio.listen (40'000);
        const auto heard = studio.listen (5000);
        EXPECT_TRUE (std::equal (heard.getReadPointer (0), heard.getReadPointer (0) + 5000, heard.getReadPointer (1)));
        return heard.getMagnitude (0, 5000);
    };

    EXPECT_NEAR (settledPeak(), 0.5f, 0.01f);
    preview.setRollOff (true, 80.0);
    // Below its corner the filter falls with the square of the frequency ratio: 20 Hz against 80
    // gives (1/4)², a sixteenth.
    EXPECT_NEAR (settledPeak(), 0.5f / 16.0f, 0.005f);

    // The corner is held to 20 to 200 Hz, where the rumble lies.
    preview.setRollOff (true, 10.0);
    // 10 Hz becomes 20, the rumble's own frequency, where the filter passes 1/√2; 500 becomes 200,
    // which gives (1/10)² = 1/100.
    EXPECT_NEAR (settledPeak(), 0.5f / std::sqrt (2.0f), 0.01f);
    preview.setRollOff (true, 500.0);
    EXPECT_NEAR (settledPeak(), 0.5f / 100.0f, 0.001f);
}
} // namespace bv::test
