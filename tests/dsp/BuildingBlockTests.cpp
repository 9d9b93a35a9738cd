/*
 * Holds the signal-processing building blocks against slow but simple references: a transform's
 * defining sum, single-value conversions, a search through a list and a filter's known gains. The
 * FFT tests lean on each other, as the complex path is checked against the definition and the real
 * path against the complex one.
 */
#include "Signals.h"
#include "dsp/FFT.h"
#include "dsp/RollOff.h"
#include "dsp/detail/SlidingExtreme.h"

#include <gtest/gtest.h>

#include <deque>

namespace strip::test
{
namespace
{
using Complexes = std::vector<std::complex<double>>;

// Takes time in proportion to the square of the size. The remainder keeps each angle within one
// turn, and so precise: at size 1024, k = n = 1023 gives 1046529, which leaves 1.
Complexes transformByDefinition (const Complexes& values)
{
    Complexes bins (values.size());
    const auto step = -2.0 * std::numbers::pi / static_cast<double> (values.size());

    for (std::size_t k = 0; k < values.size(); ++k)
        for (std::size_t n = 0; n < values.size(); ++n)
            bins[k] += values[n] * std::polar (1.0, step * static_cast<double> (k * n % values.size()));

    return bins;
}

TEST (FFT, MatchesTheDefinitionAndUndoesItself)
{
    // Must hold at least 2048 samples, as the largest size, 1024, uses two for each complex value.
    const auto random = noise (0.1, 0.0);

    for (std::size_t size = 1; size <= 1024; size *= 2)
    {
        FFT fft;
        fft.init (static_cast<int> (size));
        Complexes values (size);

        for (std::size_t i = 0; i < size; ++i)
            values[i] = { random[2 * i], random[2 * i + 1] };

        // `run` works in place, hence the copies. The inverse must include the scaling, since its
        // result is compared with the input as it is.
        auto bins = values;
        fft.run (bins.data(), false);
        auto back = bins;
        fft.run (back.data(), true);
        const auto expected = transformByDefinition (values);

        for (std::size_t i = 0; i < size; ++i)
        {
            ASSERT_LT (std::abs (bins[i] - expected[i]), 1.0e-11) << i << " of " << size;
            ASSERT_LT (std::abs (back[i] - values[i]), 1.0e-14) << i << " of " << size;
        }
    }
}

TEST (FFT, TheRealPathMatchesTheComplexOneAndUndoesItself)
{
    const auto random = noise (0.2, 0.0);

    for (std::size_t size = 4; size <= 8192; size *= 2)
    {
        FFT fft;
        fft.init (static_cast<int> (size));
        const std::vector<double> samples (random.data(), random.data() + size);
        Complexes expected (samples.begin(), samples.end());
        fft.run (expected.data(), false);

        // Real input needs only size / 2 + 1 bins, 5 for a size of 8, because the others are
        // conjugates of these.
        Spectrum bins;
        bins.resize (size / 2 + 1);
        fft.forwardReal (samples, bins);

        for (std::size_t i = 0; i < bins.size(); ++i)
            ASSERT_LT (std::abs (std::complex (bins.re[i], bins.im[i]) - expected[i]), 1.0e-11) << i << " of " << size;

        std::vector<double> back (size);
        fft.inverseReal (bins, back);

        for (std::size_t i = 0; i < size; ++i)
            ASSERT_NEAR (back[i], samples[i], 1.0e-14) << i << " of " << size;
    }
}

TEST (Decibels, WholeArraysConvertAsSingleValuesDo)
{
    for (auto db = -400.0; db < 400.0; db += 0.0137)
    {
        // Both are converted in place: `gain` starts out holding decibels and `power` ends up
        // holding them. The power floor of 1e-30 is -300 dB, so -400 dB comes back as -300.
        auto gain = db, power = dbToPower (db);
        dbToGains ({ &gain, 1 });
        powersToDb ({ &power, 1 }, 1.0e-30);

        ASSERT_NEAR (gainToDb (gain), db, 1.0e-8);
        ASSERT_NEAR (power, std::max (db, -300.0), 1.0e-8);
    }

    // A floor of 1.0 lifts the zero gain to 1, which is 0 dB, where the logarithm of zero would be
    // minus infinity.
    std::array values { 1.0, 0.0 };
    gainsToDb (values, 1.0);
    EXPECT_EQ (values, (std::array { 0.0, 0.0 }));
    dbToGains (values);
    EXPECT_EQ (values, (std::array { 1.0, 1.0 }));
}

TEST (SlidingExtreme, MatchesASearchOfTheWindowWhileTheWindowChanges)
{
    constexpr std::size_t longest = 16;
    SlidingMaximum maximum;
    SlidingMinimum minimum;
    maximum.prepare (longest);
    minimum.prepare (longest);

    std::mt19937 random (1);
    std::deque<double> recent;

    for (int round = 0; round < 500; ++round)
    {
        // Windows run from 0 to 20, past the prepared 16, and blocks from 0 to 39 values, so that
        // empty blocks occur. Whole numbers below 30 make ties common.
        const std::size_t window = random() % (longest + 5);
        std::vector<double> values (random() % 40);
        std::ranges::generate (values, [&] { return static_cast<double> (random() % 30); });

        auto maxima = values, minima = values;
        maximum.push (maxima, window);
        minimum.push (minima, window);

        for (std::size_t i = 0; i < values.size(); ++i)
        {
            recent.push_front (values[i]);
            // The newest value is in front, so the oldest fall off the back. A window of 0 acts as
            // 1 and one of 20 as 16. Values dropped by a narrow window stay gone when it widens
            // again, and the sliding versions must forget them too.
            recent.resize (std::min (recent.size(), std::clamp<std::size_t> (window, 1, longest)));
            ASSERT_EQ (maxima[i], std::ranges::max (recent));
            ASSERT_EQ (minima[i], std::ranges::min (recent));
        }
    }
}

TEST (RollOff, IsAButterworthHighPassAtACornerHeldToItsRange)
{
    // The gains follow from a second-order slope, -10 * log10 (1 + (corner / tone)^4): at 80 and
    // 35 Hz that is -10 * log10 (28.3) = -14.5. The last two rows are 3.01 dB down at 20 and 200
    // Hz, which shows that corners of 10 and 500 Hz were moved there.
    const struct
    {
        double askedHz, toneHz, gainDb;
    } cases[] { { 80.0, 35.0, -14.5 }, { 80.0, 140.0, -0.44 }, { 10.0, 20.0, -3.01 }, { 500.0, 200.0, -3.01 } };

    for (const auto& [askedHz, toneHz, gainDb] : cases)
    {
        auto signal = tone (2.0, -20.0, toneHz);
        // The first channel is null, and must be passed over without harm to the second.
        bv::RollOff (rate, askedHz)
            .process (std::array<float*, 2> { nullptr, signal.data() }.data(), 2, static_cast<int> (signal.size()));

        // Only the second second is measured, when the filter has settled.
        EXPECT_NEAR (levelDb (signal, 1.0, 2.0), -20.0 + gainDb, 0.05) << toneHz << " Hz";
    }
}
} // namespace
} // namespace strip::test
