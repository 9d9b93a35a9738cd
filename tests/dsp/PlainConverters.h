/*
 * Gives tests a direct, unoptimised reference for two audio operations: converting between sample
 * rates with a windowed sinc, and speeding audio up by overlapping grains. The converter depends
 * on its arguments alone, while the Stretcher keeps input and output between calls. Call prepare
 * first; then, for each block, ask samplesNeeded how much input to supply, pass it to process,
 * read `out` between `taken` and `fill`, and advance `taken` so that the next process call drops
 * what was read.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

/** The sample-rate converter and the speed changer written out the plain way, every formula as it stands. Tests only.
 */
namespace bv::plain
{
// Sums the power series of the modified Bessel function: `term` holds (x/2)^k / k!, and its square
// is what gets added. For x = 2 the sum runs 1, 2, 2.25, 2.2778 and settles near 2.2796.
inline double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;

    for (int k = 1; k <= 39; ++k)
    {
        term *= (x / 2.0) / k;
        const auto squared = term * term;
        sum += squared;

        if (squared < 1e-16 * sum)
            break;
    }

    return sum;
}

/** One channel of the converter's output, from sample `first` on. */
inline std::vector<float> resample (const std::vector<float>& input, double inRate, double outRate, int halfTaps,
                                    long long first, std::size_t count)
{
    std::vector<float> output (count);

    if (std::abs (inRate - outRate) < 1e-6)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const auto index = first + static_cast<long long> (i);
            output[i] = index >= 0 && index < std::ssize (input) ? input[index] : 0.0f;
        }

        return output;
    }

    const auto step = inRate / outRate;
    // When the rate goes down, the cutoff falls just below the new Nyquist limit and the filter
    // widens in proportion. From 96000 to 48000 with halfTaps 16, cutoff is 0.4825 and h is 34,
    // which makes 68 taps.
    const auto cutoff = outRate < inRate ? 0.965 * outRate / inRate : 1.0;
    const auto h = static_cast<int> (std::ceil (halfTaps / cutoff));
    const auto i0Beta = besselI0 (8.6);
    // Rows cover the fractions from 0 to 1 in steps of 1/1024, both ends included: the extra row
    // gives the last fraction an upper neighbour to blend with.
    std::vector<std::vector<float>> table (1025, std::vector<float> (static_cast<std::size_t> (2 * h)));

    for (int row = 0; row <= 1024; ++row)
    {
        std::vector<double> taps (static_cast<std::size_t> (2 * h));
        const auto f = row / 1024.0;

        for (int j = 0; j < 2 * h; ++j)
        {
            // Distance from the output position to the input sample under tap j. With h = 2 and f
            // = 0.25 the taps lie at -1.25, -0.25, 0.75 and 1.75.
            const auto t = j - h + 1 - f;
            const auto s = std::abs (cutoff * t) < 1e-9
                               ? 1.0
                               : std::sin (std::numbers::pi * cutoff * t) / (std::numbers::pi * cutoff * t);
            const auto window =
                std::abs (t / h) < 1.0 ? besselI0 (8.6 * std::sqrt (1.0 - (t / h) * (t / h))) / i0Beta : 0.0;
            taps[j] = cutoff * s * window;
        }

        double sum = 0.0;

        for (const auto tap : taps)
            sum += tap;

        // Scaling a row to a sum of 1 keeps a constant input at the same level whatever the
        // fraction.
        for (int j = 0; j < 2 * h; ++j)
            table[row][j] = static_cast<float> (sum > 1e-12 ? taps[j] / sum : taps[j]);
    }

    for (std::size_t i = 0; i < count; ++i)
    {
        const auto pos = static_cast<double> (first + static_cast<long long> (i)) * step;
        const auto l = static_cast<long long> (std::floor (pos));
        const auto x = (pos - static_cast<double> (l)) * 1024.0;
        const auto r = static_cast<int> (x);
        const auto u = static_cast<float> (x - r);
        float y = 0.0f;

        for (int k = 0; k < 2 * h; ++k)
        {
            const auto index = l + k - h + 1;

            if (index < 0 || index >= std::ssize (input))
                continue;

            const auto& lo = table[r];
            const auto& hi = table[r + 1];
            y += (lo[k] + (hi[k] - lo[k]) * u) * input[index];
        }

        output[i] = y;
    }

    return output;
}

/** The speed changer, fed and read as the recorder does. */
struct Stretcher
{
    void prepare (double sampleRate, int numChannels, int maxBlock)
    {
        const auto rate = std::max (sampleRate, 8000.0);
        channels = std::clamp (numChannels, 1, 2);
        g = std::max (4, static_cast<int> (std::lround (0.04 * rate)));
        hop = g / 2;
        s = std::max (4, static_cast<int> (std::lround (0.013 * rate)));
        ramp.resize (static_cast<std::size_t> (hop));

        for (int i = 0; i < hop; ++i)
            ramp[i] = static_cast<float> (0.5 - 0.5 * std::cos (std::numbers::pi * i / hop));

        const auto extra = 2 * static_cast<int> (std::ceil (3.0 * maxBlock)) + 2;
        fifoCapacity = extra + 2 * s + g + 64;
        carryCapacity = 2 * s + g + 64;
        outCapacity = maxBlock + 2 * extra + 4 * g;
        tail.assign (static_cast<std::size_t> (channels), std::vector<float> (static_cast<std::size_t> (g + 8)));
        fifo.assign (static_cast<std::size_t> (channels), std::vector<float> (static_cast<std::size_t> (fifoCapacity)));
        carry.assign (static_cast<std::size_t> (channels),
                      std::vector<float> (static_cast<std::size_t> (carryCapacity)));
        out.assign (static_cast<std::size_t> (channels), std::vector<float> (static_cast<std::size_t> (outCapacity)));
    }

    // Asks for the input that one block consumes, plus up to as much again while the unread output
    // is short of a block and a hop. With blockSize 512, speed 2 and hop 960, m is 1024: 0 unread
    // samples ask for 2048, 1000 for 1496, and 2496 for none.
    int samplesNeeded (int blockSize, double speed) const
    {
        if (speed <= 1.005)
            return blockSize;

        const auto m = static_cast<int> (std::ceil (blockSize * speed));
        const auto available = fill - taken;
        return available >= blockSize + hop + m ? 0 : m + std::max (0, std::min (m, blockSize + hop - available));
    }

    void process (const float* const* in, int n, double speed)
    {
        for (auto& channel : out)
            std::copy (channel.begin() + taken, channel.begin() + fill, channel.begin());

        fill = std::max (0, fill - taken);
        taken = 0;
        const auto c = carried + n;

        if (c > fifoCapacity)
            return;

        for (int ch = 0; ch < channels; ++ch)
        {
            auto& f = fifo[ch];
            std::copy_n (carry[ch].begin(), carried, f.begin());

            for (int i = 0; i < n; ++i)
                f[carried + i] = in != nullptr && in[ch] != nullptr ? in[ch][i] : 0.0f;
        }

        speed = std::clamp (speed, 1.0, 3.0);
        int used = c;

        if (speed <= 1.005)
        {
            const auto count = std::min (c, outCapacity - fill);

            for (int ch = 0; ch < channels; ++ch)
                std::copy_n (fifo[ch].begin(), count, out[ch].begin() + fill);

            fill += count;
            readPosition = 0.0;
            previous = false;
        }
        else
        {
            // The search may start a grain up to s late, so s + g samples must lie ahead of the
            // read position.
            while (static_cast<int> (readPosition) + s + g <= c && fill + hop <= outCapacity)
            {
                const auto p = static_cast<int> (readPosition);
                const auto start = previous ? bestOffset (p, c) : p;
                appendGrain (start, ! previous);
                previous = true;
                // Advances from the nominal position, not from `start`, so that search offsets
                // don't add up to a change of speed.
                readPosition += hop * speed;
            }

            // Keeps s samples before the next position for the backward search, and rebases
            // readPosition to match. At 48000 Hz, starting from 0 with c = 6000 and speed 2, the
            // loop stops at 3840: used is 3216, readPosition becomes 624 and 2784 samples are
            // carried.
            used = std::clamp (static_cast<int> (readPosition) - s, 0, c);
            readPosition -= used;
        }

        carried = std::min (c - used, carryCapacity);

        for (int ch = 0; ch < channels; ++ch)
            std::copy_n (fifo[ch].begin() + used, carried, carry[ch].begin());
    }

    // Compares a candidate start with the second half of the previous grain. Dividing by the
    // candidate's own level stops loud passages from winning by loudness, and 1e-9 keeps silence
    // from dividing by zero.
    double score (int x, int length, int stride) const
    {
        double correlation = 0.0, energy = 0.0;

        for (int ch = 0; ch < channels; ++ch)
            for (int j = 0; j < length; j += stride)
            {
                const double sample = fifo[ch][x + j];
                correlation += sample * tail[ch][hop + j];
                energy += sample * sample;
            }

        return correlation / std::sqrt (energy + 1e-9);
    }

    // Searches coarsely, every fourth start and sample, then around the winner in full detail. The
    // two passes score different sets of samples, so `best` is cleared between them. Ties go to
    // the earlier start.
    int bestOffset (int p, int c) const
    {
        const auto lo = std::max (0, p - s), hi = std::min (c - g, p + s);

        if (hi <= lo)
            return std::clamp (p, 0, std::max (0, c - g));

        const auto length = std::max (64, hop / 2);
        int best = -1;
        double bestScore = 0.0;

        for (int x = lo; x <= hi; x += 4)
            if (const auto sc = score (x, length, 4); best < 0 || sc > bestScore)
                best = x, bestScore = sc;

        const auto centre = best;
        best = -1;

        for (int x = std::max (lo, centre - 4); x <= std::min (hi, centre + 4); ++x)
            if (const auto sc = score (x, length, 1); best < 0 || sc > bestScore)
                best = x, bestScore = sc;

        return best;
    }

    // Writes the first half of a grain, faded in over the stored second half of the last one with
    // weights that sum to 1, then stores its own second half for the next call. The first grain
    // has nothing to fade from.
    void appendGrain (int start, bool first)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto& f = fifo[ch];
            auto& t = tail[ch];
            auto& o = out[ch];

            for (int j = 0; j < hop; ++j)
            {
                const auto r = ramp[j];
                o[fill + j] = first ? f[start + j] : r * f[start + j] + (1.0f - r) * t[hop + j];
            }

            for (int j = 0; j < hop; ++j)
                t[hop + j] = f[start + hop + j];
        }

        fill += hop;
    }

    int channels = 1, g = 0, hop = 0, s = 0, fifoCapacity = 0, carryCapacity = 0, outCapacity = 0;
    // Samples per channel: written to `out`, already read from it, and waiting in `carry`.
    int fill = 0, taken = 0, carried = 0;
    double readPosition = 0.0;
    bool previous = false;
    std::vector<float> ramp;
    std::vector<std::vector<float>> tail, fifo, carry, out;
};
} // namespace bv::plain
