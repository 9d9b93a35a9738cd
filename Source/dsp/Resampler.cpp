/*
 * Computes each output sample as a weighted sum of the input around its position. The constructor
 * works the kernel out once, as a table with a row for every 1/1024 of a sample, and process()
 * then only reads it. For each output, convert() splits the position into a whole input sample, a
 * row and a remainder, and convolve() blends the results of two neighbouring rows. Everything
 * follows from the absolute output index, so stretches computed separately join without a seam.
 */
#include "dsp/Resampler.h"

#include "dsp/detail/Vectorised.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

namespace bv
{
namespace
{
using juce::int64;
using strip::FloatLanes, strip::numFloatLanes;

constexpr int phasesPerSample = 1024;
constexpr double kaiserBeta = 8.6;

/** When downsampling, the pass band stops this far short of the new half rate, to leave the filter room to fall. */
constexpr double passBandFraction = 0.965;

bool areEqual (double inRate, double outRate) noexcept
{
    return std::abs (inRate - outRate) < 1.0e-6;
}

/** Each row of the table is padded with zeros to a whole number of lanes. */
std::size_t rowLengthFor (int halfTaps) noexcept
{
    // With 8 lanes, 55 half taps make 110 taps, padded to 112.
    return (2 * static_cast<std::size_t> (halfTaps) + numFloatLanes - 1) / numFloatLanes * numFloatLanes;
}

/** The modified Bessel function of the first kind and order zero. */
double besselI0 (double x) noexcept
{
    constexpr int maxTerms = 39;
    double sum = 1.0, term = 1.0;

    // Each term follows from the one before. The loop ends once a term no longer matters to the
    // sum, well before the cap for the arguments up to kaiserBeta that are used here.
    for (int k = 1; k <= maxTerms && term >= 1.0e-16 * sum; ++k)
    {
        term *= x * x / (4.0 * k * k);
        sum += term;
    }

    return sum;
}

/** The kernel at `t` input samples from its middle, up to a constant factor. */
double windowedSinc (double t, double cutoff, int halfTaps) noexcept
{
    const auto across = t / halfTaps;

    // Past the window's edge the square root below would get a negative argument.
    if (std::abs (across) >= 1.0)
        return 0.0;

    const auto angle = std::numbers::pi * cutoff * t;
    // In the kernel's middle the quotient would be 0 / 0; its limit there is 1.
    const auto sinc = std::abs (cutoff * t) < 1.0e-9 ? 1.0 : std::sin (angle) / angle;
    return sinc * besselI0 (kaiserBeta * std::sqrt (1.0 - across * across));
}

std::vector<float> makeTable (double cutoff, int halfTaps)
{
    const auto rowLength = rowLengthFor (halfTaps);
    // One row more than there are phases, because convolve() also reads the row after the chosen
    // one, and phase 1023 needs a neighbour too. The padding stays at the zeros set here.
    std::vector<float> table ((phasesPerSample + 1) * rowLength);
    std::vector<double> row (2 * static_cast<std::size_t> (halfTaps));

    for (std::size_t phase = 0; phase <= phasesPerSample; ++phase)
    {
        // Tap halfTaps - 1 stands for the input sample at or just before the output. At phase 0
        // the kernel peaks on it, at phase 512 halfway to the next tap.
        const auto middle = halfTaps - 1 + static_cast<double> (phase) / phasesPerSample;

        for (std::size_t tap = 0; tap < row.size(); ++tap)
            row[tap] = windowedSinc (static_cast<double> (tap) - middle, cutoff, halfTaps);

        // Unity gain at every phase, or a steady level would ripple as the phase turns.
        const auto sum = std::accumulate (row.begin(), row.end(), 0.0);
        std::ranges::transform (row, table.data() + phase * rowLength,
                                [sum] (double tap) { return static_cast<float> (tap / sum); });
    }

    return table;
}

bool holdsAll (std::span<const float> samples, int64 first, std::size_t count) noexcept
{
    // The sign is tested first, since a negative index would wrap to a huge one in the cast.
    return first >= 0 && static_cast<std::size_t> (first) + count <= samples.size();
}

float sampleOrSilence (std::span<const float> samples, int64 index) noexcept
{
    return holdsAll (samples, index, 1) ? samples[static_cast<std::size_t> (index)] : 0.0f;
}

void loadOrSilence (FloatLanes& lanes, std::span<const float> samples, int64 first) noexcept
{
    if (holdsAll (samples, first, numFloatLanes))
    {
        strip::load (lanes, samples.data() + first);
        return;
    }

    std::array<float, numFloatLanes> padded;

    for (auto& sample : padded)
        sample = sampleOrSilence (samples, first++);

    strip::load (lanes, padded.data());
}

/** Filters the input from `first` on with two neighbouring rows of the table, and answers what lies `between` the two
    results. The sums have one order wherever the input ends, which is why a stream matches a whole buffer to the bit.
*/
float convolve (std::span<const float> src, int64 first, const float* rows, std::size_t rowLength,
                float between) noexcept
{
    FloatLanes lower {}, upper {}, input, taps;

    const auto accumulate = [&] (std::size_t tap)
    {
        strip::load (taps, rows + tap);
        lower += taps * input;
        strip::load (taps, rows + rowLength + tap);
        upper += taps * input;
    };

    // One test for the whole row spares the loop a test per load. Near either end of the input,
    // the other branch puts zeros in place of what is absent.
    if (holdsAll (src, first, rowLength)) [[likely]]
    {
        for (std::size_t tap = 0; tap < rowLength; tap += numFloatLanes)
        {
            strip::load (input, src.data() + first + tap);
            accumulate (tap);
        }
    }
    else
    {
        for (std::size_t tap = 0; tap < rowLength; tap += numFloatLanes)
        {
            loadOrSilence (input, src, first + static_cast<int64> (tap));
            accumulate (tap);
        }
    }

    const auto sums = lower + (upper - lower) * between;
    // Float addition depends on its grouping, so another order here would change the last bits of
    // the output.
    return ((sums[0] + sums[4]) + (sums[2] + sums[6])) + ((sums[1] + sums[5]) + (sums[3] + sums[7]));
}

VECTORISED void convert (const Resampler& converter, std::span<const float> src, int64 srcFirst, int64 outFirst,
                         std::span<float> dst) noexcept
{
    const auto rowLength = rowLengthFor (converter.halfTaps);
    auto outputIndex = outFirst;

    for (auto& sample : dst)
    {
        // Multiplied afresh from the index rather than summed up step by step, so rounding errors
        // do not pile up and the result does not depend on where a stretch begins.
        const auto position = static_cast<double> (outputIndex++) * converter.step;
        const auto whole = std::floor (position);
        const auto phase = (position - whole) * phasesPerSample;
        const auto rowIndex = static_cast<int> (phase);
        const auto between = static_cast<float> (phase - rowIndex);

        const auto* const row = converter.table.data() + static_cast<std::size_t> (rowIndex) * rowLength;
        // The input index of the row's first tap, counted from the start of `src`. At a step of
        // 0.5 with 48 half taps, output 3 lies at 1.5: `whole` is 1, the row is 512, and the first
        // tap falls on input -46.
        const auto first = static_cast<int64> (whole) - converter.halfTaps + 1 - srcFirst;

        sample = convolve (src, first, row, rowLength, between);
    }
}
} // namespace

// Each member is worked out from those before it, so their order of declaration matters. From
// 48000 to 44100 Hz the step is about 1.088, the cutoff 0.887, and 48 samples of reach grow to 55.
// Equal rates give 0 half taps, which isIdentity() reads before the table is made.
Resampler::Resampler (double fromRate, double toRate, int halfLength)
    : inRate (fromRate),
      outRate (toRate),
      step (areEqual (inRate, outRate) ? 1.0 : inRate / outRate),
      cutoff (step > 1.0 ? passBandFraction * outRate / inRate : 1.0),
      halfTaps (areEqual (inRate, outRate) ? 0 : static_cast<int> (std::ceil (std::max (halfLength, 1) / cutoff))),
      table (isIdentity() ? std::vector<float>() : makeTable (cutoff, halfTaps))
{
}

int64 Resampler::outputLength (int64 inputLength) const noexcept
{
    return isIdentity() ? inputLength : std::llround (outRate * static_cast<double> (inputLength) / inRate);
}

int64 Resampler::inputIndexOf (int64 outputIndex) const noexcept
{
    // The same product and floor as in convert(), so a caller can tell from it which input the
    // kernel will reach. A cast alone would round negative positions up.
    return static_cast<int64> (std::floor (static_cast<double> (outputIndex) * step));
}

void Resampler::process (const juce::AudioBuffer<float>& src, int64 srcFirst, int64 outFirst, int count,
                         juce::AudioBuffer<float>& dst, int dstStart) const noexcept
{
    if (count <= 0)
        return;

    for (int c = 0; c < std::min (src.getNumChannels(), dst.getNumChannels()); ++c)
        process ({ src.getArrayOfReadPointers()[c], static_cast<std::size_t> (src.getNumSamples()) }, srcFirst,
                 outFirst, { dst.getWritePointer (c, dstStart), static_cast<std::size_t> (count) });
}

void Resampler::process (std::span<const float> src, int64 srcFirst, int64 outFirst,
                         std::span<float> dst) const noexcept
{
    // The table is empty at equal rates, so convert() must not run then.
    if (! isIdentity())
    {
        convert (*this, src, srcFirst, outFirst, dst);
        return;
    }

    for (auto index = outFirst - srcFirst; auto& sample : dst)
        sample = sampleOrSilence (src, index++);
}
} // namespace bv
