/*
 * Takes audio one frame at a time through de-click, denoise, input gain, leveler, compressor,
 * second leveler, de-esser, gate, volume leveler, limiter and output gain, while a dry copy waits
 * in a delay of the same total length. Engine owns the stages: prepare sizes the buffers,
 * updateCoefficients turns Params into coefficients and clears stages that were switched, reset
 * restarts the state, and process does the audio. De-click and denoise work on overlapping spectra
 * and only add a correction to the delayed input, so audio they leave alone passes unchanged. The
 * later stages each measure a level and turn it into one gain shared by the channels. The delays,
 * window lengths and latency depend on each other, so a change to one has to be carried through to
 * the rest.
 */
#pragma once

#include "dsp/Params.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <vector>

/** The chain written out the slow, plain way: one sample frame at a time, every formula as it stands, no shortcuts.
    The engine restructures nearly all of it for speed, and may change only the rounding. Tests only.
*/
namespace strip::plain
{
using Complex = std::complex<double>;
using Int = std::int64_t;

inline int roundMs (double sampleRate, double ms)
{
    return static_cast<int> (std::lround (sampleRate * ms / 1000.0));
}

// Frame lengths are multiplied by this factor, so a frame lasts about as long at 96 kHz (2) or 192
// kHz (4) as at 48 kHz (1).
inline int rateFactorOf (double sampleRate)
{
    return sampleRate <= 50000.0 ? 1 : sampleRate <= 100000.0 ? 2 : 4;
}

// The rings use such a size so that an index can be wrapped with a bit mask; 16129 becomes 16384.
// Zero and negative sizes give 1.
inline int powerOfTwoAtLeast (int n)
{
    int p = 1;

    while (p < n)
        p *= 2;

    return p;
}

inline std::vector<double> hann (int n, bool symmetric)
{
    std::vector<double> w (static_cast<std::size_t> (n));
    // The symmetric form reaches zero at both ends. The periodic form stops one step short of it,
    // so its squares, overlapped at a quarter of the length, add up to a constant 1.5.
    const auto period = symmetric ? n - 1 : n;

    for (int i = 0; i < n; ++i)
        w[i] = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * i / period);

    return w;
}

/** Radix 2, in place, as the textbook has it. */
struct Fft
{
    // The size must be a power of two. For 8 points, rev sends index 1 (binary 001) to 4 (binary
    // 100).
    void init (int size)
    {
        n = size;
        w.resize (static_cast<std::size_t> (n / 2));

        for (int i = 0; i < n / 2; ++i)
            w[i] = { std::cos (-2.0 * std::numbers::pi * i / n), std::sin (-2.0 * std::numbers::pi * i / n) };

        int bits = 0;

        while ((1 << bits) < n)
            ++bits;

        rev.assign (static_cast<std::size_t> (n), 0);

        for (int i = 0; i < n; ++i)
            for (int b = 0; b < bits; ++b)
                if (i & (1 << b))
                    rev[i] |= 1 << (bits - 1 - b);
    }

    void run (std::vector<Complex>& data, bool inverse) const
    {
        for (int i = 0; i < n; ++i)
            if (i < rev[i])
                std::swap (data[i], data[rev[static_cast<std::size_t> (i)]]);

        for (int a = 2; a <= n; a *= 2)
            for (int start = 0; start < n; start += a)
                for (int k = 0; k < a / 2; ++k)
                {
                    // One table serves all stages: a stage of length a steps through it n / a
                    // entries at a time. With n = 8 and a = 4, k = 1 reads w[2], a quarter turn.
                    auto twiddle = w[k * (n / a)];

                    if (inverse)
                        twiddle = std::conj (twiddle);

                    auto& lo = data[start + k];
                    auto& hi = data[start + k + a / 2];
                    const auto t = twiddle * hi;
                    // hi is written first because it needs the old lo; t already holds what is
                    // needed of the old hi.
                    hi = lo - t;
                    lo = lo + t;
                }

        // Only the inverse is scaled, so a forward run followed by an inverse one gives the input
        // back.
        if (inverse)
            for (auto& x : data)
                x /= static_cast<double> (n);
    }

    int n = 0;
    std::vector<Complex> w;
    std::vector<int> rev;
};

/** The quarter-dB histogram of recent levels that de-click and denoise both keep. */
struct Histogram
{
    void prepare (int length)
    {
        ring.assign (static_cast<std::size_t> (length), 0);
        counts.fill (0);
        fill = position = 0;
    }

    void add (double db)
    {
        // 720 bins cover -160 to +20 dB, and levels outside land in the end bins. -60 dB falls in
        // bin 400.
        const auto bin = static_cast<int> (std::clamp ((db + 160.0) * 4.0, 0.0, 719.0));

        // Once the ring is full, position points at the oldest level, which leaves the counts
        // before its slot is overwritten. The counts therefore always describe just the levels in
        // the ring.
        if (fill == static_cast<int> (ring.size()))
            --counts[ring[static_cast<std::size_t> (position)]];
        else
            ++fill;

        ring[position] = bin;
        ++counts[bin];
        position = (position + 1) % static_cast<int> (ring.size());
    }

    /** The first bin at which the cumulative count exceeds the fraction, or -1. */
    int binAt (double fraction) const
    {
        int cumulative = 0;

        for (int h = 0; h < 720; ++h)
            if ((cumulative += counts[h]) > fraction * (fill - 1))
                return h;

        return -1;
    }

    std::vector<int> ring;
    std::array<int, 720> counts {};
    int fill = 0, position = 0;
};

// Steers speech towards a target level with a slow gain. It sums the mean square over 10 ms
// blocks, folds each block into a running mean, and derives the wanted gain from that. The gain
// itself moves on each sample, unless the last block put it on hold.
struct Leveler
{
    void prepare (double sampleRate)
    {
        blockLength = static_cast<int> (std::max (1L, std::lround (0.01 * sampleRate)));
        smoothing = std::exp (-1.0 / (0.1 * sampleRate));
        // The factor per sample that makes 6 dB in one second.
        rise = std::pow (10.0, 6.0 / (20.0 * sampleRate));
        ring.assign (400, 0.0);
        clear();
    }

    // Clears what was heard but not the settings, so target, floor and freeze level survive. The
    // gain goes back to 1.
    void clear()
    {
        blockSum = runningMean = 0.0;
        count = position = fill = 0;
        averaged = 0;
        hold = false;
        std::fill (ring.begin(), ring.end(), 0.0);
        gain = wanted = 1.0;
    }

    // Pretends that the given number of blocks was already heard at this level. The gain starts at
    // its goal without a climb, and a larger count makes new audio shift the mean more slowly:
    // after 500 blocks the next one weighs 1/501.
    void seed (double levelDb, Int blocks)
    {
        blockSum = 0.0;
        count = 0;
        runningMean = std::pow (10.0, levelDb / 10.0);
        averaged = blocks;
        gain = wanted = std::pow (10.0, std::clamp (target - levelDb, -maxDb, maxDb) / 20.0);
    }

    double process (double ms)
    {
        blockSum += ms;

        if (++count >= blockLength)
        {
            const auto blockMs = blockSum / blockLength;
            blockSum = 0.0;
            count = 0;
            const auto levelDb = 10.0 * std::log10 (1e-20 + blockMs);
            // Decided afresh for each block and kept until the next one ends. The guard below can
            // only add a reason to hold, never lift one.
            hold = freezeDb >= levelDb;

            if (guard)
            {
                // Levels under the floor stay out of the ring, so digital silence cannot fake the
                // spread that the guard looks for.
                if (! ring.empty() && levelDb > floorDb)
                {
                    ring[position] = levelDb;
                    position = (position + 1) % 400;
                    fill = std::min (fill + 1, 400);
                    const auto [lo, hi] = std::minmax_element (ring.begin(), ring.begin() + fill);

                    // The guard lets go only with at least 50 levels, half a second, that span 12
                    // dB or more. Steady room tone stays within a narrower range, so its level
                    // never drags the gain up.
                    if (fill < 50 || *hi - *lo < 12.0)
                        hold = true;
                }
                else if (fill <= 49)
                {
                    hold = true;
                }
            }

            if (levelDb > floorDb)
            {
                const auto n = std::max (1.0, seconds / 0.01);
                // Starts as a plain average and turns into an exponential one: the first block
                // counts in full, the second by a half, and with 30 seconds each block from the
                // 3000th on by 1/3000. This goes on during a hold, so the wanted gain is current
                // when the hold ends.
                runningMean += (blockMs - runningMean) / std::min (n, static_cast<double> (averaged + 1));
                averaged += 1;
                wanted = std::pow (10.0,
                                   std::clamp (target - 10.0 * std::log10 (runningMean + 1e-20), -maxDb, maxDb) / 20.0);
            }
            else if (averaged > 0)
            {
                wanted = std::pow (10.0,
                                   std::clamp (target - 10.0 * std::log10 (runningMean + 1e-20), -maxDb, maxDb) / 20.0);
            }
        }

        if (! hold)
            gain = std::min (gain * rise, smoothing * gain + (1.0 - smoothing) * wanted);

        return gain;
    }

    // The default freeze level can never be met, as the 1e-20 added to the power stops measured
    // levels at -200 dB. Freezing is off until someone sets it.
    double target = -20.5, seconds = 30.0, maxDb = 24.0, floorDb = -80.0, freezeDb = -1000.0;
    bool guard = false;
    int blockLength = 441, count = 0;
    Int averaged = 0;
    bool hold = false;
    std::vector<double> ring;
    int position = 0, fill = 0;
    double blockSum = 0.0, runningMean = 0.0, gain = 1.0, wanted = 1.0, smoothing = 0.0, rise = 1.0;
};

// Gives the largest or smallest of the last n values. The ring keeps only values that can still
// become the answer, in order, so the front one is the result. For a maximum over 3, pushing 5, 3,
// 4 drops the 3, and a following 1 pushes out the 5 and returns 4.
template <bool isMaximum>
struct Extreme
{
    struct Item
    {
        Int index;
        double value;
    };

    void prepare (int newCapacity)
    {
        capacity = newCapacity;
        ring.assign (static_cast<std::size_t> (capacity), {});
        empty();
    }

    void empty() { head = size = 0, count = 0; }

    double push (double x, int n)
    {
        // The window may change with each call, but it is held to the capacity less two, so the
        // ring has room for the new item before old ones expire. This also caps holds that are
        // longer than the buffers allow. A window of zero or less becomes 1.
        if (n >= capacity - 2)
            n = capacity - 2;

        if (n <= 0)
            n = 1;

        // Equal values count as beaten, so the newest copy stays, which is the one that remains in
        // the window longest.
        const auto beaten = [x] (double v) { return isMaximum ? v <= x : v >= x; };

        while (size > 0 && beaten (at (size - 1).value))
            --size;

        at (size++) = { count, x };

        while (size > 0 && at (0).index <= count - n)
        {
            head = (head + 1) % capacity;
            --size;
        }

        ++count;
        return at (0).value;
    }

    Item& at (int i) { return ring[(head + i) % capacity]; }

    std::vector<Item> ring;
    int capacity = 1, head = 0, size = 0;
    Int count = 0;
};

struct Delay
{
    void prepare (int capacity) { ring.assign (static_cast<std::size_t> (capacity), 0.0), position = 0; }
    void zero() { std::fill (ring.begin(), ring.end(), 0.0), position = 0; }

    double process (double x, int length)
    {
        const auto c = static_cast<int> (ring.size());
        // Writing before reading makes a length of 0 return x itself. The longest possible delay
        // is one less than the capacity.
        ring[position] = x;
        const auto y = ring[(position - length + c) % c];
        position = (position + 1) % c;
        return y;
    }

    std::vector<double> ring;
    int position = 0;
};

/** A ring of values with a running sum, summed afresh as its position wraps. */
struct Average
{
    // Only sizes the ring. The owner must set length, no more than the capacity, and then call
    // refill, which makes the sum fit that length.
    void prepare (int capacity) { ring.assign (static_cast<std::size_t> (capacity), 0.0); }

    void refill (double value)
    {
        std::fill (ring.begin(), ring.end(), value);
        position = 0;
        sum = value * length;
    }

    double push (double x)
    {
        sum -= ring[position];
        ring[position] = x;
        sum += x;

        if (++position >= length)
        {
            position = 0;
            // Adding and subtracting leaves small rounding errors in the sum; summing afresh once
            // per lap keeps them from piling up.
            sum = std::accumulate (ring.begin(), ring.begin() + length, 0.0);
        }

        return sum / length;
    }

    std::vector<double> ring;
    int length = 1, position = 0;
    double sum = 0.0;
};

struct Biquad
{
    // Replaces the coefficients, already divided by a0, and leaves the state z1 and z2 alone.
    void set (double sampleRate, double f, double q, bool highPass)
    {
        const auto w0 = 2.0 * std::numbers::pi * f / sampleRate;
        const auto alpha = std::sin (w0) / (2.0 * q);
        const auto a0 = 1.0 + alpha;

        if (highPass)
        {
            b0 = b2 = (1.0 + std::cos (w0)) / 2.0 / a0;
            b1 = -(1.0 + std::cos (w0)) / a0;
        }
        else
        {
            b0 = b2 = (1.0 - std::cos (w0)) / 2.0 / a0;
            b1 = (1.0 - std::cos (w0)) / a0;
        }

        a1 = -2.0 * std::cos (w0) / a0;
        a2 = (1.0 - alpha) / a0;
    }

    double process (double x)
    {
        const auto y = b0 * x + z1;
        // z1 needs the z2 of the previous sample, so the order of these two lines matters.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
};

// Finds mouth clicks in quiet passages and lowers the spectrum there to what its neighbours
// suggest. Short detection frames of the channel mix decide where a click is; longer frames per
// channel, kept in history, carry out the repair. Decisions need audio from well after the click,
// which is why the output waits 54 hops on top of a frame.
struct DeClick
{
    void prepare (double rate, int numChannels)
    {
        sampleRate = rate;
        channels = numChannels;
        c = rateFactorOf (rate);
        hop = 256 * c, frame = 1024 * c, dhop = 128 * c, dframe = 512 * c, bins = 512 * c + 1;
        // Has to reach back over the whole delay of 54 hops and a frame, 14848 samples at a factor
        // of 1.
        ringSize = powerOfTwoAtLeast (16128 * c + 1);
        mask = ringSize - 1;
        lowBins = 0;

        // Counts the bins under 500 Hz. At 44.1 kHz bins are about 86.1 Hz apart, so this gives 6,
        // and the high band from 3000 Hz starts at bin 35.
        while (lowBins * sampleRate / dframe < 500.0)
            ++lowBins;

        highStart = 0;

        while (! (highStart * sampleRate / dframe >= 3000.0))
            ++highStart;

        input.assign (static_cast<std::size_t> (channels), std::vector<double> (static_cast<std::size_t> (ringSize)));
        correction = input;
        mono.assign (static_cast<std::size_t> (ringSize), 0.0);
        history.assign (static_cast<std::size_t> (channels),
                        std::vector<std::vector<Complex>> (64, std::vector<Complex> (static_cast<std::size_t> (bins))));
        repairWindow = hann (frame, true);
        detectionWindow = hann (dframe, true);
        wss.assign (static_cast<std::size_t> (hop), 0.0);

        // The sum of the squared windows of the four frames that overlap at each place in a hop.
        // Frames are windowed twice, before and after the transform, and dividing by this sum
        // undoes it.
        for (int i = 0; i < hop; ++i)
            for (int j = 0; j < 4; ++j)
                wss[i] += repairWindow[i + hop * j] * repairWindow[i + hop * j];

        repairFft.init (frame);
        detectionFft.init (dframe);
        histogram.prepare (static_cast<int> (std::lround (30.0 * sampleRate / dhop)));
        minFill = static_cast<int> (std::lround (2.0 * sampleRate / dhop));
        reset();
    }

    void reset()
    {
        for (auto* rings : { &input, &correction })
            for (auto& ring : *rings)
                std::fill (ring.begin(), ring.end(), 0.0);

        std::fill (mono.begin(), mono.end(), 0.0);
        t = 0;
        nextDetection = 0;
        level.fill (-240.0);
        high.fill (0.0);
        low.fill (0.0);
        // Below any sensitivity in use, so a frame that was not measured yet cannot pass as a
        // click.
        novelty.fill (-1.0);
        sumHigh = 0.0;
        histogram.prepare (static_cast<int> (histogram.ring.size()));
        queue.clear();
        lastQueued = -1000;
    }

    void process (double* x, int numChannels)
    {
        double sum = 0.0;

        for (int ch = 0; ch < channels; ++ch)
        {
            // Channels that were not supplied get a copy of the first, so the mix and the
            // decisions match those for a mono signal.
            const auto value = x[ch < numChannels ? ch : 0];
            input[ch][t & mask] = value;
            sum += value;
        }

        mono[t & mask] = sum / channels;
        const auto p = t - frame - 54 * hop;

        for (int ch = 0; ch < channels; ++ch)
        {
            if (p < 0)
            {
                x[ch] = 0.0;
                continue;
            }

            auto& corr = correction[ch][p & mask];
            // With no correction the input goes out bit for bit. The slot is cleared afterwards
            // because later frames add into it once the ring comes round.
            x[ch] = input[ch][p & mask] + (corr != 0.0 ? corr / wss[p % hop] : 0.0);
            corr = 0.0;
        }

        // Runs after the output of this sample. Frame k - 54, which may be repaired now, starts
        // exactly at the sample that goes out next.
        if ((t + 1) % hop == 0 && t + 1 >= frame)
            step ((t + 1 - frame) / hop);

        ++t;
    }

    void step (Int k)
    {
        std::vector<Complex> buffer (static_cast<std::size_t> (frame));

        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < frame; ++i)
                buffer[i] = input[ch][(k * hop + i) & mask] * repairWindow[i];

            repairFft.run (buffer, false);
            std::copy_n (buffer.begin(), bins, spectrumOf (ch, k).begin());
        }

        // Detection hops are half as long as repair hops, so two frames fall due in most steps,
        // and five in the first one, when 1024 samples are there at once.
        while (t + 1 >= nextDetection * dhop + dframe)
            analyse (nextDetection++);

        if (k <= 53)
            return;

        // A click decided in step k is placed at frame k - 52 or k - 51. Repairs begin two frames
        // earlier, so the earliest is k - 54, this very frame: with less delay it would be too
        // late.
        const auto kr = k - 54;
        std::erase_if (queue, [kr] (Int f) { return f + 2 < kr; });

        if (std::ranges::none_of (queue, [kr] (Int f) { return std::abs (f - kr) <= 2; }))
            return;

        for (int ch = 0; ch < channels; ++ch)
        {
            std::fill (buffer.begin(), buffer.end(), Complex {});

            for (int b = 0; b < bins; ++b)
            {
                const auto x = spectrumOf (ch, kr)[b];
                auto d = std::abs (x);

                for (const auto f : queue)
                {
                    if (std::abs (f - kr) > 2)
                        continue;

                    // Blends the magnitudes of the frames three before and three after the click,
                    // which lie outside the repair. At the click's own frame u is 0.5, two frames
                    // earlier it is 1/6.
                    const auto u = static_cast<double> (kr - (f - 3)) / 6.0;
                    const auto interp =
                        u * std::abs (spectrumOf (ch, f + 3)[b]) + (1.0 - u) * std::abs (spectrumOf (ch, f - 3)[b]);
                    // Taking the minimum means that a repair can lower a bin but never raise it,
                    // also where several clicks overlap.
                    d = std::min (d, interp);
                }

                // The difference between the repaired bin and the original, with the phase kept.
                // An empty bin has no phase and would divide by zero.
                buffer[b] = std::abs (x) == 0.0 ? Complex {} : x * (d / std::abs (x) - 1.0);
            }

            // Mirrors the bins as conjugates so that the inverse transform comes out real.
            for (int b = 1; b < bins - 1; ++b)
                buffer[frame - b] = std::conj (buffer[b]);

            repairFft.run (buffer, true);

            for (int i = 0; i < frame; ++i)
                correction[ch][(kr * hop + i) & mask] += buffer[i].real() * repairWindow[i];
        }
    }

    // 64 frames are enough: a repair in step k reads from k - 59 at the earliest.
    std::vector<Complex>& spectrumOf (int ch, Int k) { return history[ch][k % 64]; }

    void analyse (Int a)
    {
        std::vector<Complex> x (static_cast<std::size_t> (dframe));
        double e = 0.0;

        for (int i = 0; i < dframe; ++i)
        {
            const auto v = mono[(a * dhop + i) & mask] * detectionWindow[i];
            x[i] = v;
            e += v * v;
        }

        detectionFft.run (x, false);
        double lowE = 0.0, highE = 0.0;

        for (int i = 0; i < lowBins; ++i)
            lowE += std::norm (x[i]);

        for (int i = highStart; i <= 256 * c; ++i)
            highE += std::norm (x[i]);

        at (level, a) = 20.0 * std::log10 (std::sqrt (e / dframe + 1e-12) + 1e-12);
        at (high, a) = std::sqrt (highE / (256 * c - highStart + 1) + 1e-12);
        at (low, a) = std::sqrt (lowE / std::max (1, lowBins) + 1e-12);
        histogram.add (at (level, a));

        // Together with the subtraction below, this keeps the sum of the latest 201 frames.
        sumHigh += at (high, a);

        if (a - 201 >= 0)
            sumHigh -= at (high, a - 201);

        if (a - 101 >= 0)
            at (novelty, a - 100) = std::max (0.0, at (high, a - 100) - at (high, a - 101))
                                    / (sumHigh / static_cast<double> (std::min<Int> (a, 200) + 1) + 1e-9);

        // Three more frames back than the novelty just filed, because a peak is checked against
        // three neighbours on either side.
        decide (a - 103);
    }

    // Passes a frame through a row of tests, and the first that fails ends it: a strong enough and
    // locally largest rise, enough treble against bass, a level above the noise, and quiet
    // surroundings. The comparisons are negated, so a value that is not a number fails them too.
    void decide (Int a)
    {
        if (a - 10 < 0 || histogram.fill < minFill)
            return;

        if (! (at (novelty, a) > sensitivity))
            return;

        for (auto o = a - 3; o <= a + 3; ++o)
            if (! (at (novelty, a) >= at (novelty, o)))
                return;

        if (! (at (high, a) / (at (low, a) + 1e-9) > 0.15))
            return;

        const auto h10 = histogram.binAt (0.1);

        // The level must be 6 dB above the middle of the bin with the 10th percentile. Bin 400
        // stands for -59.875 dB, so the frame would have to exceed -53.875 dB.
        if (! (at (level, a) > (h10 < 0 ? 26.0 : (h10 + 0.5) * 0.25 - 160.0 + 6.0)))
            return;

        double sum = 0.0;

        for (auto o = a - 10; o <= a + 10; ++o)
            sum += at (level, o);

        const auto h75 = histogram.binAt (0.75);
        const auto p75 = h75 < 0 ? 20.0 : (h75 + 0.5) * 0.25 - 160.0;

        // The mean over 21 frames has to lie well under the 75th percentile, the usual speech
        // level. Sharp consonants within words are thus left alone.
        if (! (sum / 21.0 < p75 - quietMargin))
            return;

        // The repair frame whose middle falls at the start of detection frame a, rounded. Two
        // detections can round to the same frame, which the next check catches, and the frame
        // three before must exist as well because the repair reads it.
        const auto m = static_cast<Int> (std::llround (static_cast<double> (a * dhop - dframe) / hop));

        if (m - 3 < 1 || m == lastQueued)
            return;

        lastQueued = m;

        if (queue.size() < 64)
            queue.push_back (m);
    }

    static double& at (std::array<double, 512>& ring, Int a) { return ring[a % 512]; }

    double sensitivity = 5.0, quietMargin = 18.0, sampleRate = 44100.0;
    int channels = 1, c = 1, hop = 256, frame = 1024, dhop = 128, dframe = 512, bins = 513, ringSize = 0, mask = 0;
    int lowBins = 0, highStart = 0, minFill = 0;
    Int t = 0, nextDetection = 0, lastQueued = -1000;
    std::vector<std::vector<double>> input, correction;
    std::vector<double> mono, repairWindow, detectionWindow, wss;
    std::vector<std::vector<std::vector<Complex>>> history;
    Fft repairFft, detectionFft;
    std::array<double, 512> level {}, high {}, low {}, novelty {};
    double sumHigh = 0.0;
    Histogram histogram;
    std::vector<Int> queue;
};

/** With both changes to noise learning: frames with a silent hop teach nothing, and a much quieter frame that comes
    while the estimate is young replaces it.
*/
struct Denoise
{
    void prepare (double rate, int numChannels)
    {
        channels = numChannels;
        c = rateFactorOf (rate);
        frame = 2048 * c, hop = 512 * c, bins = 1024 * c + 1;
        ringSize = powerOfTwoAtLeast (4608 * c + 1);
        mask = ringSize - 1;
        // 20 seconds of hops for the histogram and 2 seconds for the noise average; at 44.1 kHz
        // that is 1723 and 172.
        historyLength = static_cast<int> (std::max (1L, std::lround (20.0 * rate / hop)));
        averagingLength = static_cast<int> (std::max (1L, std::lround (2.0 * rate / hop)));
        window = hann (frame, false);
        wss.assign (static_cast<std::size_t> (hop), 0.0);
        sumW2 = 0.0;

        for (int i = 0; i < frame; ++i)
        {
            wss[i % hop] += window[i] * window[i];
            sumW2 += window[i] * window[i];
        }

        smoothing = std::exp (-1.0 / (0.081 * rate / hop));
        input.assign (static_cast<std::size_t> (channels), std::vector<double> (static_cast<std::size_t> (ringSize)));
        correction = input;
        spectra.assign (static_cast<std::size_t> (channels), std::vector<Complex> (static_cast<std::size_t> (bins)));
        p.assign (static_cast<std::size_t> (bins), 0.0);
        s = nz = g = p;
        fft.init (frame);
        reset();
    }

    // The noise estimate and the gains keep their old values, but both flags see to it that they
    // are overwritten before use.
    void reset()
    {
        for (auto* rings : { &input, &correction })
            for (auto& ring : *rings)
                std::fill (ring.begin(), ring.end(), 0.0);

        histogram.prepare (historyLength);
        t = 0;
        seen = 0;
        have = false;
        firstGains = true;
        noiseDb = -300.0;
    }

    void process (double* x, int numChannels)
    {
        for (int ch = 0; ch < channels; ++ch)
            input[ch][t & mask] = x[ch < numChannels ? ch : 0];

        // A frame of delay is enough: the last of the four frames that cover a sample runs just
        // before the first sample of its hop goes out.
        const auto at = t - frame;

        for (int ch = 0; ch < channels; ++ch)
        {
            if (at < 0)
            {
                x[ch] = 0.0;
                continue;
            }

            auto& corr = correction[ch][at & mask];
            x[ch] = input[ch][at & mask] + (corr != 0.0 ? corr / wss[at % hop] : 0.0);
            corr = 0.0;
        }

        if ((t + 1) % hop == 0 && t + 1 >= frame)
            step ((t + 1 - frame) / hop);

        ++t;
    }

    double levelOf (const std::vector<double>& power) const
    {
        // The spectrum holds only half of the bins, so all but the first and last count twice.
        // Dividing by the window's energy makes the result the mean square of the audio in dB.
        const auto total = 2.0 * std::accumulate (power.begin(), power.end(), 0.0) - power.front() - power.back();
        return 10.0 * std::log10 (total / (frame * sumW2) + 1e-30);
    }

    void step (Int k)
    {
        std::fill (p.begin(), p.end(), 0.0);
        std::vector<Complex> buffer (static_cast<std::size_t> (frame));

        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < frame; ++i)
                buffer[i] = input[ch][(k * hop + i) & mask] * window[i];

            fft.run (buffer, false);

            for (int b = 0; b < bins; ++b)
            {
                spectra[ch][b] = buffer[b];
                p[b] += std::norm (buffer[b]) / channels;
            }
        }

        // Learning comes first in each step, so a frame accepted as noise already shapes its own
        // gains.
        const auto frameDb = levelOf (p);
        bool silentHop = false;

        for (int j = 0; j < 4; ++j)
        {
            bool silent = true;

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < hop; ++i)
                    silent = silent && input[ch][(k * hop + j * hop + i) & mask] == 0.0;

            // One hop of pure zeros in any quarter of the frame, on all channels, is enough. Such
            // a frame reads too low and would teach a noise level below the real one.
            silentHop = silentHop || silent;
        }

        if (frameDb > -100.0 && ! silentHop)
        {
            histogram.add (frameDb);
            const auto h = histogram.binAt (0.1);
            // The upper edge of the bin, so that a frame lying in the percentile's own bin still
            // qualifies.
            const auto p10 = h < 0 ? 20.0 : (h + 1) * 0.25 - 160.0;

            if (frameDb <= p10 && (! have || frameDb <= noiseDb + 10.0))
            {
                if (have && seen < averagingLength && frameDb < noiseDb - 10.0)
                    seen = 0;

                const auto n = seen++;

                for (int b = 0; b < bins; ++b)
                    nz[b] = have ? nz[b] + (p[b] - nz[b]) / static_cast<double> (std::min<Int> (n + 1, averagingLength))
                                 : p[b];

                have = true;
                noiseDb = levelOf (nz);
            }
        }

        // Until there is a noise estimate nothing is corrected and the delayed input passes as it
        // is.
        if (! have)
            return;

        bool anyReduced = false;

        for (int b = 0; b < bins; ++b)
        {
            double sum = 0.0;

            for (int o = b - 4; o <= b + 4; ++o)
                sum += p[std::clamp (o, 0, bins - 1)];

            const auto smoothed = sum / 9.0;
            const auto snr = 10.0 * std::log10 (smoothed / (nz[b] + 1e-30) + 1e-30);
            // With an offset of 0, a ratio of -2 dB or less gets the full reduction and 25 dB or
            // more none. Between them a smooth curve runs: at 11.5 dB e is 0.5, and 6 of 12 dB
            // come off.
            const auto e = std::clamp ((snr - (offset - 2.0)) / 27.0, 0.0, 1.0);
            const auto wanted = -(1.0 - (3.0 - 2.0 * e) * e * e) * reduction;
            auto& gain = g[b];

            if (firstGains)
                gain = wanted;
            else if (gain > wanted)
                gain = smoothing * gain + (1.0 - smoothing) * wanted;
            else
                gain = wanted;

            anyReduced = anyReduced || gain < 0.0;
        }

        firstGains = false;

        if (! anyReduced)
            return;

        for (int ch = 0; ch < channels; ++ch)
        {
            std::fill (buffer.begin(), buffer.end(), Complex {});

            for (int b = 0; b < bins; ++b)
                if (g[b] < 0.0)
                    buffer[b] = (std::pow (10.0, g[b] / 20.0) - 1.0) * spectra[ch][b];

            for (int b = 1; b < bins - 1; ++b)
                buffer[frame - b] = std::conj (buffer[b]);

            fft.run (buffer, true);

            for (int i = 0; i < frame; ++i)
                correction[ch][(k * hop + i) & mask] += buffer[i].real() * window[i];
        }
    }

    double reduction = 12.0, offset = 0.0, sumW2 = 1.0, smoothing = 0.0, noiseDb = -300.0;
    int channels = 1, c = 1, frame = 2048, hop = 512, bins = 1025, ringSize = 0, mask = 0;
    int historyLength = 1, averagingLength = 1;
    Int t = 0, seen = 0;
    bool have = false, firstGains = true;
    std::vector<std::vector<double>> input, correction;
    std::vector<double> window, wss, p, s, nz, g;
    std::vector<std::vector<Complex>> spectra;
    Histogram histogram;
    Fft fft;
};

// Ties the stages together and keeps their shared timing. Delays run whether or not their stage is
// on, apart from de-click and denoise, so switching the others leaves the latency as it is.
struct Engine
{
    void prepare (double rate, int numChannels)
    {
        sampleRate = rate;
        channels = std::clamp (numChannels, 1, 2);
        declick.prepare (rate, channels);
        denoise.prepare (rate, channels);

        for (auto* l : { &leveler, &postLeveler, &volumeLeveler })
            l->prepare (rate);

        const auto ms = [rate] (double x) { return roundMs (rate, x); };
        compRing.prepare (ms (10) + 2);
        compRing.length = std::max (1, std::min (ms (10), ms (10) + 2));
        deessRing.prepare (ms (3) + 2);
        deessRing.length = std::max (1, std::min (ms (3), ms (3) + 2));
        // Setting the lowest bit makes both windows odd, so half of each, less one, is a whole
        // number of samples in the delay below. They must be set before the buffers are sized, as
        // gateDelayLength reads them.
        m = ms (3) | 1;
        w = ms (10) | 1;
        const auto gateCapacity = 2 * w + m + ms (525) + 8;

        for (int ch = 0; ch < 2; ++ch)
        {
            compDelay[ch].prepare (ms (5) + 4);
            limiterDelay[ch].prepare (ms (5) + 4);
            gateDelay[ch].prepare (gateCapacity);
            // Sized for both spectral stages, so the dry path still fits when they are switched on
            // later.
            dryDelay[ch].prepare (latencyWith (true, true) + 8);
        }

        bridge.prepare (m + 4);
        sustain.prepare (w + 4);
        held.prepare (2 * w + m + ms (525) + 10);
        rampedRing.prepare (gateCapacity);
        // Room for 5 ms of look-ahead and a hold of about 200 ms; the window is cut to this if a
        // longer hold is asked for.
        limiterMin.prepare (ms (205) + 6);
        limiterAverage.prepare (ms (5) + 4);
        limiterAverage.length = 1;
        limiterAverage.refill (1.0);
        gainSmoothing = std::exp (-1.0 / (0.02 * rate));
        deessLastHz = -1.0;
        valid = false;
        prepared = true;
        // Coefficients come before the reset, which needs the averaging lengths they set, and
        // after prepared is raised, as the call would otherwise return at once.
        updateCoefficients();
        reset();
    }

    int latencyWith (bool declickOn, bool denoiseOn) const
    {
        const auto c = rateFactorOf (sampleRate);
        // At 44.1 kHz: 14848 and 2048 for the spectral stages, 1829 for the gate and twice 221 for
        // compressor and limiter, 19167 together.
        return (declickOn ? 54 * 256 * c + 1024 * c : 0) + (denoiseOn ? 2048 * c : 0) + gateDelayLength()
               + 2 * roundMs (sampleRate, 5);
    }

    int latency() const { return latencyWith (params.declickOn, params.denoiseOn); }
    // 25 ms of look-ahead plus the time that the smoothed detector needs to confirm a sound: the
    // sustain window and half of both windows.
    int gateDelayLength() const { return roundMs (sampleRate, 25) + (w - 1) + (w - 1) / 2 + (m - 1) / 2; }

    void updateCoefficients()
    {
        if (! prepared)
            return;

        if (! valid)
        {
            valid = true;
            d = roundMs (sampleRate, 5);
            limiterAverage.length = std::max (1, std::min (d + 1, static_cast<int> (limiterAverage.ring.size())));
            limiterAverage.refill (1.0);

            for (int ch = 0; ch < 2; ++ch)
                for (auto* line : { &compDelay[ch], &gateDelay[ch], &limiterDelay[ch] })
                    line->zero();

            rampedRing.zero();
            bridge.empty(), sustain.empty(), held.empty(), limiterMin.empty();
            declick.reset();
            denoise.reset();
        }

        // Cleared on switching in either direction, since the stage's buffers stand still while it
        // is off and would otherwise play back old audio.
        if (std::exchange (declickWasOn, params.declickOn) != params.declickOn)
            declick.reset();

        if (std::exchange (denoiseWasOn, params.denoiseOn) != params.denoiseOn)
            denoise.reset();

        denoise.reduction = params.denoiseDb > 0.0 ? params.denoiseDb : 0.0;
        denoise.offset = params.denoiseSnrDb;
        declick.sensitivity = 11.0 - std::clamp (params.declickAmt, 1.0, 10.0);
        declick.quietMargin = params.declickQuietDb;
        configureLevelers();

        // As long as a seed is set, each update puts the leveler back on it.
        if (preseed)
            seedFirst();

        // The share of each dB over the threshold that is taken off: 0.5 at a ratio of 2. Ratios
        // under 1 count as 1 and do nothing.
        slope = 1.0 - 1.0 / std::max (1.0, params.compRatio);
        fall = std::exp (-1.0 / (std::max (params.compFallMs, 0.05) * sampleRate / 1000.0));
        riseC = std::exp (-1.0 / (std::max (params.compRiseMs, 0.05) * sampleRate / 1000.0));

        const auto f = params.deessHz < 1000.0              ? 1000.0
                       : params.deessHz > 0.45 * sampleRate ? 0.45 * sampleRate
                                                            : params.deessHz;

        // Coefficients are only redone when the frequency has moved, and the filter state is
        // carried over so the audio does not restart from silence.
        if (std::abs (f - deessLastHz) > 1e-6)
        {
            deessLastHz = f;

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto keep = [] (Biquad& b, auto apply)
                {
                    const auto z1 = b.z1, z2 = b.z2;
                    apply (b);
                    b.z1 = z1, b.z2 = z2;
                };
                // These two Q values make a fourth-order Butterworth high-pass out of two
                // sections; 0.7071 is the single second-order one.
                keep (band1[ch], [&] (Biquad& b) { b.set (sampleRate, f, 0.5411961001, true); });
                keep (band2[ch], [&] (Biquad& b) { b.set (sampleRate, f, 1.3065629649, true); });
                keep (split[ch], [&] (Biquad& b) { b.set (sampleRate, f, 0.7071067812, false); });
            }
        }

        const auto active = params.deessOn || params.deessSolo;

        if (std::exchange (deessActive, active) != active)
            clearDeEsser();

        const auto perMs = sampleRate / 1000.0;
        bodyRise = std::exp (-1.0 / (1.0 * sampleRate));
        bodyFall = std::exp (-1.0 / (10.0 * sampleRate));
        bodyEss = std::exp (-1.0 / (30.0 * sampleRate));
        deessAttack = std::exp (-1.0 / (0.0005 * sampleRate));
        deessRelease = std::exp (-1.0 / (0.04 * sampleRate));

        exponent = std::max (params.gateRatio - 1.0, 0.05);
        threshold = std::pow (10.0, params.gateThreshold / 20.0);
        const auto depth = std::max (params.gateDepthDb, 0.1);
        // The gate multiplies its level in dB by exponent at the end, so the floor is divided by
        // it here. With an exponent of 5 and a depth of 10 dB the floor is -2 dB, and 1 dB under
        // the threshold gives -5 dB.
        floorDb = -depth / exponent;
        floorLin = std::pow (10.0, floorDb / 20.0);
        // Crosses the whole range in the attack time, so the ramp is straight in dB; no time is
        // shorter than one sample.
        upStep = (depth / exponent) / std::max (1.0, params.gateAttackMs * perMs);
        downStep = (depth / exponent) / std::max (1.0, params.gateReleaseMs * perMs);
        gateAttack = std::exp (-1.0 / std::max (1e-9, params.gateAttackMs * perMs));
        gateRelease = std::exp (-1.0 / std::max (1e-9, params.gateReleaseMs * perMs));
        hold = static_cast<int> (std::lround (sampleRate * std::clamp (params.gateHoldMs, 0.0, 500.0) / 1000.0));

        // The two modes keep different state, so a change starts again with an open gate and empty
        // windows.
        if (std::exchange (lastMode, params.gateMode) != params.gateMode)
        {
            rampedLevel = 0.0;
            smoothedGain = 1.0;
            rampedRing.zero();
            bridge.empty(), sustain.empty(), held.empty();
        }

        limiterHold = static_cast<int> (std::lround (std::max (params.limiterHoldMs, 0.0) * sampleRate / 1000.0));
        limiterRelease = std::exp (-1.0 / (std::max (params.limiterReleaseMs, 0.1) * perMs));
    }

    void configureLevelers()
    {
        for (auto* l : { &leveler, &postLeveler })
            l->target = params.levelerTarget, l->seconds = params.levelerSeconds, l->maxDb = params.levelerMaxDb;

        volumeLeveler.target = params.volumeTarget;
        volumeLeveler.seconds = params.volumeSeconds;
        volumeLeveler.maxDb = params.levelerMaxDb;
        volumeLeveler.floorDb = -120.0;
        // Both later levelers freeze 10 dB under their target, so pauses do not pull up the room.
        postLeveler.freezeDb = params.levelerTarget - 10.0;
        volumeLeveler.freezeDb = params.volumeTarget - 10.0;
    }

    void clearDeEsser()
    {
        for (int ch = 0; ch < 2; ++ch)
            for (auto* b : { &band1[ch], &band2[ch], &split[ch] })
                b->z1 = b->z2 = 0.0;

        deessRing.refill (0.0);
        body = -200.0;
        deessCur = 0.0;
    }

    void seedFirst()
    {
        // Counts as 500 blocks, 5 seconds of speech already heard. Audio at or below the seeded
        // floor neither teaches the leveler nor moves its gain.
        leveler.seed (seedLevelDb, 500);
        leveler.floorDb = leveler.freezeDb = seedFloorDb;
    }

    void seedLeveler (double levelDb, double floor)
    {
        preseed = true;
        seedLevelDb = levelDb;
        seedFloorDb = floor;
        postLeveler.freezeDb = params.levelerTarget - 10.0;
        volumeLeveler.freezeDb = params.volumeTarget - 10.0;
        seedFirst();
    }

    void reset()
    {
        for (int ch = 0; ch < 2; ++ch)
            for (auto* line : { &compDelay[ch], &gateDelay[ch], &limiterDelay[ch], &dryDelay[ch] })
                line->zero();

        clearDeEsser();
        declick.reset();
        denoise.reset();

        for (auto* l : { &leveler, &postLeveler, &volumeLeveler })
            l->clear();

        compRing.refill (0.0);
        bridge.empty(), sustain.empty(), held.empty();
        rampedRing.zero();
        limiterMin.empty();
        limiterAverage.refill (1.0);
        compCur = 0.0;
        rampedLevel = 0.0;
        smoothedGain = 1.0;
        limiterGain = 1.0;
        // Assumes that speech arrives at the leveler's target, so the volume leveler starts on the
        // difference between the two targets. It must follow clear, which wipes these fields.
        volumeLeveler.runningMean = std::pow (10.0, params.levelerTarget / 10.0);
        volumeLeveler.averaged = 500;
        volumeLeveler.gain = volumeLeveler.wanted = std::pow (
            10.0,
            std::clamp (params.volumeTarget - params.levelerTarget, -params.levelerMaxDb, params.levelerMaxDb) / 20.0);
        postLeveler.freezeDb = params.levelerTarget - 10.0;
        volumeLeveler.freezeDb = params.volumeTarget - 10.0;

        if (preseed)
            seedFirst();

        // Jumps straight to the set gains; after this, changes glide in process.
        inGain = std::pow (10.0, params.inputGainDb / 20.0);
        makeup = std::pow (10.0, params.makeupDb / 20.0);
        outGain = std::pow (10.0, params.outputGainDb / 20.0);
    }

    double gateGain (double peak)
    {
        double env;

        if (params.gateMode == 1)
        {
            const auto lead = roundMs (sampleRate, 15);
            // Delays the peak to 15 ms less than the audio, so the gate opens that far ahead. The
            // window below then spans the lead and the hold, which keeps it open until the hold
            // after the sound is over.
            const auto delayed = rampedRing.process (peak, gateDelayLength() - lead);
            env = held.push (delayed, lead + hold + 1);
        }
        else
        {
            // The 3 ms maximum closes the gaps between the peaks of a wave, and the 10 ms minimum
            // then removes what is still too short. A click of 1 ms grows to about 4 ms and
            // disappears.
            const auto a = bridge.push (peak, m);
            const auto b = sustain.push (a, w);
            env = held.push (b, roundMs (sampleRate, 25) + w + hold);
        }

        const auto r = std::min (1.0, env / threshold);

        if (params.gateMode == 1)
        {
            // Digital silence gives a ratio of zero, so it is raised to 1e-12 before the
            // logarithm.
            const auto relDb = std::max (floorDb, 20.0 * std::log10 (std::max (1e-12, r)));
            rampedLevel =
                relDb > rampedLevel ? std::min (relDb, rampedLevel + upStep) : std::max (relDb, rampedLevel - downStep);
            return std::pow (10.0, rampedLevel * exponent / 20.0);
        }

        const auto target = std::max (floorLin, r);
        const auto coef = target > smoothedGain ? gateAttack : gateRelease;
        smoothedGain = std::max (floorLin, coef * smoothedGain + (1.0 - coef) * target);
        return std::pow (smoothedGain, exponent);
    }

    double limiterGainFor (double peak)
    {
        // Slightly under the ceiling, so that rounding does not bring a limited sample up to the
        // clip in process.
        const auto limit = std::pow (10.0, params.ceiling / 20.0) * 0.99999;
        const auto required = peak > limit ? limit / peak : 1.0;
        // The minimum lasts at least d + 1 samples, as long as the average below. By the time the
        // delayed peak comes out, the average holds only gains low enough for it, reached in a
        // ramp.
        const auto mn = limiterMin.push (required, d + limiterHold + 1);
        limiterGain = limiterGain > mn ? mn : mn + (limiterGain - mn) * limiterRelease;
        return limiterAverage.push (limiterGain);
    }

    void process (float* const* data, int numChannels, int numSamples)
    {
        const auto n = std::max (1, std::min (numChannels, channels));
        const auto inTarget = std::pow (10.0, params.inputGainDb / 20.0);
        const auto makeupTarget = std::pow (10.0, params.makeupDb / 20.0);
        const auto outTarget = std::pow (10.0, params.outputGainDb / 20.0);
        const auto ceiling = std::pow (10.0, params.ceiling / 20.0);
        const auto length = latency();
        const auto a = gainSmoothing;

        for (int i = 0; i < numSamples; ++i)
        {
            inGain = a * inGain + (1.0 - a) * inTarget;
            makeup = a * makeup + (1.0 - a) * makeupTarget;
            outGain = a * outGain + (1.0 - a) * outTarget;

            // Always two slots, because the spectral stages write to each prepared channel, even
            // those the caller did not supply.
            double dry[2] {}, x[2] {};

            for (int ch = 0; ch < n; ++ch)
                dry[ch] = x[ch] = data[ch][i];

            if (params.declickOn)
                declick.process (x, n);

            if (params.denoiseOn)
                denoise.process (x, n);

            // Reads x as it stands at the moment of the call, so the same function serves at
            // several points of the chain. One value for all channels keeps the stereo image in
            // place.
            const auto meanSquare = [&]
            {
                double sum = 0.0;

                for (int ch = 0; ch < n; ++ch)
                    sum += x[ch] * x[ch];

                return sum / n;
            };
            const auto peakOf = [&]
            {
                double peak = 0.0;

                for (int ch = 0; ch < n; ++ch)
                    peak = std::max (peak, std::abs (x[ch]));

                return peak;
            };
            const auto scale = [&] (double gain)
            {
                for (int ch = 0; ch < n; ++ch)
                    x[ch] *= gain;
            };

            scale (inGain);

            if (params.levelerOn)
                scale (leveler.process (meanSquare()));

            double compGain = 1.0;

            if (params.compOn)
            {
                const auto det = 10.0 * std::log10 (std::max (1e-20, compRing.push (meanSquare())));
                const auto k = params.compKneeDb, thr = params.compThreshold;
                double gr = 0.0;

                if (k > 0.0)
                {
                    const auto lo = thr - k / 2.0, hi = thr + k / 2.0;
                    // The knee curve meets both straight parts: it is 0 at its lower end and half
                    // the knee times the slope at its upper end, just what the line gives there.
                    gr = det <= lo   ? 0.0
                         : det >= hi ? -slope * (det - thr)
                                     : -slope * (det - lo) * (det - lo) / (2.0 * k);
                }
                else if (det > thr)
                {
                    gr = -slope * (det - thr);
                }

                const auto coef = compCur > gr ? fall : riseC;
                compCur = coef * compCur + (1.0 - coef) * gr;
                compGain = std::pow (10.0, compCur / 20.0) * makeup;
            }

            for (int ch = 0; ch < n; ++ch)
                x[ch] = compDelay[ch].process (x[ch], d) * compGain;

            if (params.compOn && params.postLevelerOn)
                scale (postLeveler.process (meanSquare()));

            if (params.deessOn || params.deessSolo)
            {
                double bandSample[2] {}, bandSum = 0.0;

                for (int ch = 0; ch < n; ++ch)
                {
                    bandSample[ch] = band2[ch].process (band1[ch].process (x[ch]));
                    bandSum += bandSample[ch] * bandSample[ch];
                }

                const auto bandDb = 10.0 * std::log10 (std::max (1e-20, deessRing.push (bandSum / n)));

                // body is the band's usual level. It takes the first audible value directly, as it
                // would need seconds to climb from -200 dB.
                if (body < -150.0 && bandDb > -80.0)
                    body = bandDb;

                const auto excess = bandDb - body - 6.0;
                // Reduction starts 6 dB above the usual level and reaches its full amount 12 dB
                // further on.
                const auto wanted = excess > 0.0 ? -params.deessAmt * std::min (1.0, excess / 12.0) : 0.0;

                if (bandDb > -80.0)
                {
                    // During an ess the usual level follows 30 times more slowly than in a normal
                    // rise, so a run of them hardly raises the bar they are judged by.
                    const auto coef = excess > 0.0 ? bodyEss : bandDb > body ? bodyRise : bodyFall;
                    body = coef * body + (1.0 - coef) * bandDb;
                }

                const auto coef = deessCur > wanted ? deessAttack : deessRelease;
                deessCur = coef * deessCur + (1.0 - coef) * wanted;

                for (int ch = 0; ch < n; ++ch)
                {
                    if (params.deessSolo)
                    {
                        x[ch] = bandSample[ch];
                    }
                    else
                    {
                        const auto lp = split[ch].process (x[ch]);
                        // Only what the low-pass leaves over is turned down. At 0 dB the two parts
                        // add up to the input again.
                        x[ch] = lp + (x[ch] - lp) * std::pow (10.0, deessCur / 20.0);
                    }
                }
            }

            const auto gGain = params.gateOn ? gateGain (peakOf()) : 1.0;

            for (int ch = 0; ch < n; ++ch)
                x[ch] = gateDelay[ch].process (x[ch], gateDelayLength()) * gGain;

            if (params.volumeOn)
                scale (volumeLeveler.process (meanSquare()));

            const auto lGain = params.limiterOn ? limiterGainFor (peakOf()) : 1.0;

            for (int ch = 0; ch < n; ++ch)
                x[ch] = limiterDelay[ch].process (x[ch], d) * lGain;

            for (int ch = 0; ch < n; ++ch)
            {
                const auto delayedDry = dryDelay[ch].process (dry[ch], length);
                auto out = x[ch] * outGain;

                // The last guard, effective at once when the ceiling is lowered, while the limiter
                // still has to ramp. It scales with the output gain because the ceiling applies
                // before that gain.
                if (params.limiterOn)
                    out = std::clamp (out, -ceiling * outGain, ceiling * outGain);

                // The chain runs in raw mode too, so its state is up to date when raw is switched
                // off, and the dry path has the same delay.
                data[ch][i] = static_cast<float> (params.raw ? delayedDry : out);
            }
        }
    }

    Params params;
    double sampleRate = 48000.0;
    int channels = 2;
    // prepared allows updates at all; valid is lowered by prepare so that the next update clears
    // the lines and sets the look-ahead.
    bool prepared = false, valid = false, declickWasOn = true, denoiseWasOn = true;

    DeClick declick;
    Denoise denoise;
    Leveler leveler, postLeveler, volumeLeveler;
    bool preseed = false;
    double seedLevelDb = -20.5, seedFloorDb = -80.0;

    Average compRing, deessRing, limiterAverage;
    Delay compDelay[2], gateDelay[2], limiterDelay[2], dryDelay[2], rampedRing;
    Extreme<true> bridge, held;
    Extreme<false> sustain, limiterMin;
    Biquad band1[2], band2[2], split[2];

    int m = 1, w = 1, d = 0, hold = 0, limiterHold = 0, lastMode = 0;
    // compCur and deessCur are gain changes in dB, zero or below; smoothedGain and limiterGain are
    // linear factors, and rampedLevel is in dB before the exponent.
    double slope = 0, fall = 0, riseC = 0, compCur = 0;
    double deessLastHz = -1, body = -200, deessCur = 0, bodyRise = 0, bodyFall = 0, bodyEss = 0, deessAttack = 0,
           deessRelease = 0;
    bool deessActive = false;
    double exponent = 1, threshold = 1, floorDb = 0, floorLin = 1, upStep = 0, downStep = 0, gateAttack = 0,
           gateRelease = 0;
    double rampedLevel = 0, smoothedGain = 1, limiterGain = 1, limiterRelease = 0;
    double gainSmoothing = 0, inGain = 1, makeup = 1, outGain = 1;
};
} // namespace strip::plain
