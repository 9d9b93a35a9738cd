#include "selftest/Groups.h"

#include "dsp/Stretcher.h"
#include "selftest/fixtures/Measures.h"

// Proof listening: faster at the same pitch and level, and fed by a rule that works at every buffer size.

namespace bv::selftest
{
namespace
{
constexpr double voiceHz = 110.0;
constexpr double voiceSeconds = 12.0;
constexpr int usualBlock = 512;
constexpr double listeningSpeeds[] = { 1.5, 2.0, 3.0 };

Samples swellingVoice()
{
    return byTime (samplesIn (voiceSeconds), [] (double t)
                   { return 0.3 * (0.35 + 0.65 * std::abs (sineAt (2.5, t))) * harmonicsAt (voiceHz, t, 6); });
}

/** A voice on its way through a fresh speed changer, a device block at a time. */
struct Playback
{
    Playback (SampleView voice, int deviceBlock, double playingSpeed)
        : left (voice),
          blockSize (deviceBlock),
          speed (playingSpeed)
    {
        stretcher.prepare (fixtureRate, 1, blockSize);
    }

    int wanted() const noexcept { return stretcher.samplesNeeded (blockSize, speed); }

    /** Passes on the next `count` samples of the voice, or what is left of it. */
    void feed (int count)
    {
        const auto input = slice (left, 0, count);
        const auto* channel = input.data();
        stretcher.process (&channel, static_cast<int> (input.size()), speed);
        left = left.subspan (input.size());
    }

    /** Takes a block, or what there is of one, and answers its length. */
    int hearBlock()
    {
        Samples block (static_cast<std::size_t> (blockSize));
        auto* channel = block.data();
        const auto length = stretcher.read (&channel, 1, blockSize);
        heard.insert (heard.end(), block.begin(), block.begin() + length);
        return length;
    }

    Stretcher stretcher;
    SampleView left;
    Samples heard;
    const int blockSize;
    const double speed;
};

Samples renderAtSpeed (SampleView voice, double speed)
{
    Playback playback (voice, usualBlock, speed);

    for (auto moving = true; moving && ! playback.left.empty();)
    {
        const auto wanted = playback.wanted();
        playback.feed (wanted);
        moving = playback.hearBlock() > 0 || wanted > 0;
    }

    return playback.heard;
}

void untouchedAtNormalSpeed (Report& report, SampleView voice)
{
    const auto heard = renderAtSpeed (voice, 1.0);
    const auto common = std::min (std::ssize (heard), std::ssize (voice));
    const auto worst = largestDifference (slice (heard, 0, common), slice (voice, 0, common));
    report.check (worst == 0.0f && std::ssize (voice) - common < 2048,
                  "at 1x the audio is untouched, sample for sample (worst {:.8f} over {})", worst, common);
}

void shorterByTheRatio (Report& report, SampleView voice, double speed)
{
    const auto seconds = static_cast<double> (renderAtSpeed (voice, speed).size()) / fixtureRate;
    const auto percentOff = (seconds * speed / voiceSeconds - 1.0) * 100.0;
    report.check (isWithin (percentOff, 0.0, 2.0),
                  "{:.1f}x comes out {:.2f} s instead of {:.2f} ({:.2f}% off the ratio)", speed, seconds, voiceSeconds,
                  percentOff);
}

void atTheSamePitch (Report& report, SampleView voice, double speed)
{
    const auto heard = renderAtSpeed (voice, speed);

    if (! report.require (std::ssize (heard) >= 2 * oneSecond, "not enough output to measure the pitch"))
        return;

    const auto hz = pitchOf (slice (heard, oneSecond, oneSecond), 60.0);
    const auto cents = centsAbove (hz, voiceHz);
    report.check (isWithin (cents, 0.0, 40.0), "{:.1f}x still sounds at {:.1f} Hz, not {:.1f} Hz ({} cents off)", speed,
                  hz, voiceHz * speed, cents);
}

void smoothAndLevel (Report& report, SampleView voice)
{
    const auto heard = renderAtSpeed (voice, 1.5);
    report.check (largestStep (heard) <= 1.6f * largestStep (voice),
                  "no join steps further than the source does on its own ({:.4f} against {:.4f})", largestStep (heard),
                  largestStep (voice));

    const auto levelDb = rmsDb (heard) - rmsDb (voice);
    report.check (isWithin (levelDb, 0.0, 1.5), "and so does the level ({:.2f} dB)", levelDb);
}

void theRange (Report& report, SampleView voice)
{
    // Every speed gets the same input here, so that only the speed changer's own limits can make two agree.
    const auto heardAt = [&] (double speed)
    {
        Playback playback (slice (voice, 0, samplesIn (1.0)), usualBlock, speed);

        while (! playback.left.empty())
        {
            playback.feed (usualBlock);
            playback.hearBlock();
        }

        return playback.heard;
    };

    report.check (heardAt (0.5) == heardAt (1.0) && heardAt (4.0) == heardAt (3.0) && heardAt (2.9) != heardAt (3.0),
                  "the range is 1x to 3x");
}

/** The last thing of each kind that went wrong; empty when nothing did. */
struct PullFaults
{
    juce::String askedTooMuch, driedUp, slowToStart;
};

void tryThePullRule (SampleView voice, int blockSize, double speed, PullFaults& faults)
{
    constexpr int maxBlocks = 2000;
    constexpr int longestStartUp = samplesIn (0.03);

    Playback playback (voice, blockSize, speed);
    const auto run = fillIn ("{} samples at {:.1f}x", { blockSize, speed });
    const auto limit =
        std::min (playback.stretcher.maxInput(), 2 * static_cast<int> (std::ceil (speed * blockSize)) + 2);
    int startUp = 0;
    auto running = false;

    for (int block = 0; block < maxBlocks && ! playback.left.empty(); ++block)
    {
        const auto wanted = playback.wanted();

        if (wanted > limit)
        {
            faults.askedTooMuch = fillIn ("{} asked for {}, over the {} it may", { run, wanted, limit });
            break;
        }

        // At 1x the block in which the voice runs out is short because the voice is, not because the rule is.
        const auto fedInFull = std::ssize (playback.left) >= wanted;
        playback.feed (wanted);
        const auto length = playback.hearBlock();

        if (running && length < blockSize && fedInFull)
        {
            faults.driedUp = fillIn ("{} dried up: {} of {}", { run, length, blockSize });
            break;
        }

        running = length == blockSize;
        startUp += running ? 0 : blockSize;
    }

    if (startUp > longestStartUp)
        faults.slowToStart = fillIn ("{} took {:.1f} ms to get going", { run, 1000.0 * startUp / fixtureRate });
}

void thePullRule (Report& report, SampleView voice)
{
    PullFaults faults;

    for (const auto blockSize : { 32, 64, 128, 256, 512, 640, 1024, 2048 })
        for (const auto speed : { 1.1, 1.5, 2.0, 2.5, 3.0 })
            tryThePullRule (voice, blockSize, speed, faults);

    // Whether a block comes out short depends on how its size meets the grain, so that is tried at every size, on the
    // first second of the voice, which keeps the check quick.
    const auto opening = slice (voice, 0, oneSecond);

    for (int blockSize = 32; blockSize <= 2048; ++blockSize)
    {
        for (const auto speed : { 1.0, 2.5, 3.0 })
        {
            PullFaults atThisSize;
            tryThePullRule (opening, blockSize, speed, atThisSize);

            if (atThisSize.driedUp.isNotEmpty())
                faults.driedUp = atThisSize.driedUp;
        }
    }

    const auto checkNo = [&] (const juce::String& fault, const char* ifNone, const char* beforeFault)
    { report.check (fault.isEmpty(), fault.isEmpty() ? ifNone : beforeFault + fault); };

    checkNo (faults.askedTooMuch,
             "no block ever asks for more than twice what the ratio costs, at any buffer size from 32 to 2048",
             "a block asked for too much: ");
    checkNo (faults.driedUp, "and once it is running every block comes out full, so nothing plays back as silence",
             "it ran dry: ");
    checkNo (faults.slowToStart, "with under 30 ms to get going, which is the gap between pressing play and hearing it",
             "it took too long to start: ");
}
} // namespace

void playbackSpeed (Report& report)
{
    const auto voice = swellingVoice();
    untouchedAtNormalSpeed (report, voice);

    for (const auto speed : listeningSpeeds)
        shorterByTheRatio (report, voice, speed);

    for (const auto speed : listeningSpeeds)
        atTheSamePitch (report, voice, speed);

    smoothAndLevel (report, voice);
    theRange (report, voice);
    thePullRule (report, voice);
}
} // namespace bv::selftest
