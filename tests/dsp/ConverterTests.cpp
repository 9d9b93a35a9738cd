/*
 * Checks the sample-rate and speed converters against plain reference versions, and conversion in
 * blocks against conversion in one go, for the most part bit for bit. A signal is fed in pieces,
 * `keep` gathers one channel of what comes out, and the gathered whole is compared. Where
 * allocations are counted, the buffers are sized beforehand and the counter made last, so that
 * only the work in the loop counts. The two `take` overloads let the same loop drive the real
 * stretcher and the plain one.
 */
#include "PlainConverters.h"
#include "Signals.h"
#include "dsp/StreamResampler.h"
#include "dsp/Stretcher.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace bv
{
namespace
{
using namespace strip::test;
using Buffer = juce::AudioBuffer<float>;

// Refers to the signal's samples without copying them, so the signal must outlive the view and
// keep its size.
Buffer viewOf (Signal& signal)
{
    return { std::array { signal.data() }.data(), 1, static_cast<int> (signal.size()) };
}

// Takes the last channel: the second of a stereo block, the only one of a mono block. A count of 0
// adds nothing.
void keep (Signal& collected, const Buffer& block, int count)
{
    const auto* const samples = block.getReadPointer (block.getNumChannels() - 1);
    collected.insert (collected.end(), samples, samples + count);
}

// Fills whatever length is asked for, so a caller can include the tail that lies beyond
// `outputLength`.
Signal convertedWhole (const Resampler& resampler, const Signal& input, std::size_t length)
{
    Signal output (length);
    resampler.process (input, 0, 0, output);
    return output;
}

TEST (StreamResampler, MatchesTheWholeConversionToTheBitInAnyBlocksWithoutAllocating)
{
    constexpr int maxBlock = 5000;
    auto input = noise (0.5, -12.0);
    const auto source = viewOf (input);

    const std::pair<double, double> rates[] {
        { 48000.0, 44100.0 }, { 44100.0, 48000.0 }, { 192000.0, 44100.0 }, { 22050.0, 44100.0 }, { 44100.0, 44100.0 }
    };

    for (const auto& [from, to] : rates)
    {
        SCOPED_TRACE (testing::Message() << from << " to " << to);

        // The mono source feeds both channels, and the second is the one that is checked.
        StreamResampler stream (from, to, 2, maxBlock);
        Buffer block (2, stream.maxOutputFor (maxBlock));
        Signal output;
        // Enough for the steepest rise in rate, 22050 to 44100, which doubles the length. Growth
        // inside `keep` would otherwise be counted as an allocation.
        output.reserve (3 * input.size());
        std::mt19937 random (1);

        const bv::test::AllocationCounter allocations;

        for (int start = 0, i = 0; start < source.getNumSamples(); ++i)
        {
            // Blocks hold 0 to 199 samples, apart from the tenth, which asks for the largest size
            // allowed. Empty ones leave `start` where it is and must do no harm.
            const auto wanted = i == 9 ? maxBlock : static_cast<int> (random() % 200);
            const auto count = std::min (wanted, source.getNumSamples() - start);
            const auto written = stream.push (source, start, count, block);
            keep (output, block, written);
            start += count;
        }

        keep (output, block, stream.finish (block));
        EXPECT_EQ (allocations.count(), 0);

        // Finishing runs on past the signal by half the kernel, which is `halfTaps` input samples
        // or `halfTaps / step` output samples. The tolerance leaves room for rounding at both
        // ends.
        const auto tailLength = std::ssize (output) - stream.resampler.outputLength (std::ssize (input));
        EXPECT_NEAR (static_cast<double> (tailLength), stream.resampler.halfTaps / stream.resampler.step, 1.5);
        EXPECT_TRUE (output == convertedWhole (stream.resampler, input, output.size()));
    }
}

TEST (StreamResampler, LosesNothingToABlockTooLargeOrADestinationTooSmall)
{
    auto input = noise (0.5, -12.0);
    const auto source = viewOf (input);

    for (const auto from : { 48000.0, 44100.0 })
    {
        StreamResampler stream (from, 44100.0, 1);
        // Holds only 100 samples while thousands are pushed at a time, so what does not fit has to
        // wait inside the stream.
        Buffer block (1, 100);
        Signal output;

        keep (output, block, stream.push (source, 0, 10000, block));
        keep (output, block, stream.push (source, 10000, source.getNumSamples() - 10000, block));

        // Each call hands over one more blockful, and 0 says that nothing is left.
        while (const auto count = stream.finish (block))
            keep (output, block, count);

        EXPECT_GE (std::ssize (output), stream.resampler.outputLength (std::ssize (input)));
        EXPECT_TRUE (output == convertedWhole (stream.resampler, input, output.size()));
    }
}

TEST (Resampler, MatchesAPlainEvaluationOfItsKernel)
{
    const auto input = speech (0.3);

    for (const auto& [from, to] : { std::pair { 48000.0, 44100.0 },
                                    { 44100.0, 48000.0 },
                                    { 96000.0, 44100.0 },
                                    { 44100.0, 96000.0 },
                                    { 44100.0, 44100.0 } })
    {
        SCOPED_TRACE (testing::Message() << from << " to " << to);
        const Resampler resampler (from, to);
        // Starting 5 samples early and running 60 past the end brings in both edges, where the
        // kernel reaches beyond the input.
        const auto length = static_cast<std::size_t> (resampler.outputLength (std::ssize (input)) + 60);
        const auto expected = plain::resample (input, from, to, Resampler::defaultHalfLength, -5, length);
        Signal output (length);
        resampler.process (input, 0, -5, output);

        double signal = 0.0, difference = 0.0;

        for (std::size_t i = 0; i < length; ++i)
        {
            signal += static_cast<double> (expected[i]) * expected[i];
            difference +=
                (static_cast<double> (expected[i]) - output[i]) * (static_cast<double> (expected[i]) - output[i]);
        }

        // Compares energies: -120 dB allows the difference a millionth of a millionth of the
        // signal's. The tiny addition keeps a perfect match from taking the logarithm of zero.
        EXPECT_LT (strip::powerToDb (difference / signal + 1.0e-30), -120.0);
    }
}

/** Plays both channels of a source as the recorder does, and keeps the second. */
Signal playAtSpeed (const Signal& left, const Signal& right, int blockSize, double speed)
{
    Stretcher stretcher;
    stretcher.prepare (rate, 2, blockSize);
    Buffer block (2, blockSize);
    Signal output;
    // The input's length is enough, because speeds below 1 are held to 1 and the output never
    // outgrows the input.
    output.reserve (right.size());

    const bv::test::AllocationCounter allocations;

    // Goes on only while more than `maxInput` samples are left, so that the stretcher cannot read
    // past the end. The sum avoids an unsigned subtraction that could wrap.
    for (std::size_t position = 0; position + static_cast<std::size_t> (stretcher.maxInput()) < right.size();)
    {
        const auto needed = stretcher.samplesNeeded (blockSize, speed);
        // An empty left signal is passed as a null channel.
        stretcher.process (std::array { left.empty() ? nullptr : &left[position], &right[position] }.data(), needed,
                           speed);
        keep (output, block, stretcher.read (block.getArrayOfWritePointers(), 2, blockSize));
        position += static_cast<std::size_t> (needed);
    }

    EXPECT_EQ (allocations.count(), 0);
    return output;
}

TEST (Stretcher, LinesItsGrainsUpOnEitherChannelWithoutAllocating)
{
    const auto input = tone (3.0, -12.0, 173.0);

    // In the second round there is no left channel, so the grains must be matched by the right one
    // alone.
    for (const auto& left : { input, Signal() })
    {
        const auto output = playAtSpeed (left, input, 256, 2.0);
        // 3 s at double speed last 1.5 s; the tolerance covers the input left over at the end and
        // what is still held inside.
        EXPECT_NEAR (static_cast<double> (output.size()) / rate, 1.5, 0.1);

        // Grains that were out of step would cancel where they overlap.
        for (auto start = 0.0; start < 1.3; start += 1.0 / 173.0)
            ASSERT_NEAR (levelDb (output, start, start + 1.0 / 173.0), -12.0, 0.1) << start << " s in";
    }
}

int take (Stretcher& stretcher, Buffer& block, int blockSize)
{
    return stretcher.read (block.getArrayOfWritePointers(), 2, blockSize);
}

int take (plain::Stretcher& stretcher, Buffer& block, int blockSize)
{
    // `fill` is how much has been produced and `taken` how much has been handed out: with 700 and
    // 512, a block of 256 gets the remaining 188.
    const auto count = std::min (blockSize, stretcher.fill - stretcher.taken);

    for (int channel = 0; channel < 2; ++channel)
        std::copy_n (stretcher.out[channel].begin() + stretcher.taken, count, block.getWritePointer (channel));

    stretcher.taken += count;
    return count;
}

/** The second channel's output, and whether a block came out short after one had come out full. */
struct Played
{
    Signal output;
    bool ranDry = false;
};

/** Feeds a speed changer, block by block, as much as it asks for. */
template <typename SpeedChanger>
Played playAsItAsks (const Signal& left, const Signal& right, int blockSize, double speed)
{
    SpeedChanger stretcher;
    stretcher.prepare (rate, 2, blockSize);
    Buffer block (2, blockSize);
    Played played;
    auto started = false;
    // Twice the input that one block uses up, 2 * 1075 = 2150 for 430 samples at 2.5x. It is both
    // the limit checked on each request and what keeps the reads inside the signals.
    const auto mostAsked = 2 * static_cast<std::size_t> (std::ceil (speed * blockSize));

    for (std::size_t position = 0; position + mostAsked <= right.size();)
    {
        const auto needed = stretcher.samplesNeeded (blockSize, speed);
        EXPECT_LE (static_cast<std::size_t> (needed), mostAsked);
        stretcher.process (std::array { &left[position], &right[position] }.data(), needed, speed);

        const auto count = take (stretcher, block, blockSize);
        keep (played.output, block, count);
        // Has to come before `started` is updated, and looks at its old value: short blocks before
        // the first full one are the normal start and do not count.
        played.ranDry = played.ranDry || (started && count < blockSize);
        started = started || count == blockSize;
        position += static_cast<std::size_t> (needed);
    }

    return played;
}

TEST (Stretcher, KeepsEveryBlockFullOnceStartedAndPlaysAsThePlainRuleWhereThatDid)
{
    const auto left = speech (2.0), right = narration (2.0);
    int heldBefore = 0, driedBefore = 0;

    // Near a third of a grain at the fastest speeds, the plain rule runs dry at some sizes and not at others.
    for (const auto speed : { 2.5, 3.0 })
    {
        for (int blockSize = 430; blockSize <= 480; ++blockSize)
        {
            SCOPED_TRACE (testing::Message() << blockSize << " samples at " << speed << "x");
            const auto played = playAsItAsks<Stretcher> (left, right, blockSize, speed);
            const auto plainly = playAsItAsks<plain::Stretcher> (left, right, blockSize, speed);
            EXPECT_FALSE (played.ranDry);

            // Where the plain rule ran dry there is nothing to match, so the case is only counted.
            // Where it did not, the count goes up first and the outputs must then be identical.
            if (plainly.ranDry)
                ++driedBefore;
            else if (++heldBefore; played.output != plainly.output)
                ADD_FAILURE() << "plays otherwise than the plain rule, which kept every block full";
        }
    }

    // Both kinds must have occurred, or the sizes tried would no longer reach the border between
    // them and the loop would prove little.
    EXPECT_GT (driedBefore, 0);
    EXPECT_GT (heldBefore, 0);
}

TEST (Stretcher, MatchesAPlainEvaluationAtEverySpeed)
{
    const auto left = speech (4.0), right = narration (4.0);

    for (const auto blockSize : { 96, 512, 1500 })
    {
        SCOPED_TRACE (blockSize);
        Stretcher stretcher;
        stretcher.prepare (rate, 2, blockSize);
        plain::Stretcher expected;
        expected.prepare (rate, 2, blockSize);
        Buffer block (2, blockSize);
        Signal output, expectedOutput;

        // Leaves 9000 samples ahead, twice the 3.0 * 1500 = 4500 that the largest block uses at
        // the highest speed.
        for (std::size_t position = 0, i = 0; position + 3 * 3000 < left.size(); ++i)
        {
            // The speed changes after every 40 blocks, in the middle of the stream: block 45 is at
            // index 1, so 1.5.
            const auto speed = std::array { 1.0, 1.5, 2.3, 3.0, 2.0 }[i / 40 % 5];
            const auto needed = stretcher.samplesNeeded (blockSize, speed);
            // Stops at the first disagreement, since both are then given the same number of
            // samples.
            ASSERT_EQ (needed, expected.samplesNeeded (blockSize, speed));

            const std::array input { &left[position], &right[position] };
            stretcher.process (input.data(), needed, speed);
            expected.process (input.data(), needed, speed);
            // Both write into the same block, so the first result must be kept before the second
            // is taken.
            keep (output, block, take (stretcher, block, blockSize));
            keep (expectedOutput, block, take (expected, block, blockSize));
            position += static_cast<std::size_t> (needed);
        }

        // Guards against two outputs that match only because they are almost empty.
        EXPECT_GT (output.size(), samplesIn (1.0));
        EXPECT_TRUE (output == expectedOutput);
    }
}

TEST (Stretcher, HoldsTheSpeedToItsRange)
{
    const auto input = speech (2.0);
    // A speed of 0.5 is held to 1, where the output is the input unchanged from its first sample.
    // Some input stays unplayed at the end, hence 1.9 s and not 2.
    const auto slow = playAtSpeed (input, input, 512, 0.5);

    EXPECT_GT (slow.size(), samplesIn (1.9));
    EXPECT_TRUE (std::equal (slow.begin(), slow.end(), input.begin()));
    EXPECT_TRUE (playAtSpeed (input, input, 512, 7.0) == playAtSpeed (input, input, 512, 3.0));
}

TEST (Stretcher, IgnoresInputThatItHasNoRoomFor)
{
    const auto input = noise (1.0, -12.0);
    const std::array channels { input.data() };

    Stretcher stretcher;
    stretcher.process (channels.data(), 64, 1.0);
    EXPECT_EQ (stretcher.available(), 0) << "before it is prepared";

    stretcher.prepare (rate, 1, 64);
    // A whole second in one call is more than was prepared for, and is dropped entirely, not cut
    // to fit.
    stretcher.process (channels.data(), static_cast<int> (input.size()), 1.0);
    EXPECT_EQ (stretcher.available(), 0);

    // With nobody reading, the output fills up and stays within its bounds.
    for (int i = 0; i < 500; ++i)
        stretcher.process (channels.data(), stretcher.maxInput(), i < 400 ? 2.0 : 1.0);

    // 400 rounds at double speed and 100 at normal speed go in unread, yet fewer than five grains
    // may be waiting.
    EXPECT_LT (stretcher.available(), 5 * stretcher.grain);
}
} // namespace
} // namespace bv
