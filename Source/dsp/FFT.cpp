/*
 * Computes power-of-two Fourier transforms, complex ones in place and real ones at half length,
 * from tables that init() fills beforehand. Both kinds go through transform(): a first pass
 * reorders the input and makes transforms of four, further passes join them in fours, and a last
 * pass joins two halves if a factor of two is left over. Its input and output must be separate
 * arrays, since the first pass writes out of order. Backward transforms reuse the forward code,
 * with real and imaginary parts swapped on the way in and on the way out.
 */
#include "dsp/FFT.h"

#include "dsp/detail/Vectorised.h"

#include <algorithm>
#include <bit>
#include <numbers>

namespace strip
{
namespace
{
/** std::complex guards every product against infinities, which keeps it from vectorising. */
struct Complex
{
    double re, im;

    Complex operator+ (Complex other) const noexcept { return { re + other.re, im + other.im }; }
    Complex operator- (Complex other) const noexcept { return { re - other.re, im - other.im }; }
    Complex operator* (double scale) const noexcept { return { re * scale, im * scale }; }
    Complex operator* (Complex w) const noexcept { return { re * w.re - im * w.im, re * w.im + im * w.re }; }
    Complex conjugate() const noexcept { return { re, -im }; }
    Complex timesI() const noexcept { return { -im, re }; }
};

/** A view of complex values whose parts lie `stride` doubles apart. */
template <typename Double, std::size_t stride = 1>
struct View
{
    // Borrowed pointers: the arrays must outlive the view and must not be resized while it is in
    // use.
    Double* re;
    Double* im;

    Complex operator[] (std::size_t i) const noexcept { return { re[i * stride], im[i * stride] }; }
    View from (std::size_t i) const noexcept { return { re + i * stride, im + i * stride }; }

    void set (std::size_t i, Complex value) const noexcept
    {
        re[i * stride] = value.re;
        im[i * stride] = value.im;
    }

    /** Transforming forwards between two such views is transforming backwards. */
    View withPartsSwapped() const noexcept { return { im, re }; }
};

using Split = View<double>;

Split viewOf (Spectrum& values) noexcept
{
    return { values.re.data(), values.im.data() };
}

View<const double> viewOf (const Spectrum& values) noexcept
{
    return { values.re.data(), values.im.data() };
}

template <typename Double>
View<Double, 2> asPairs (Double* values) noexcept
{
    return { values, values + 1 };
}

/** Joins four transforms, in bit-reversed order and already twiddled, at one of their bins. */
void butterfly (Complex a, Complex b, Complex c, Complex d, Split out, std::size_t quarter) noexcept
{
    // In bit-reversed order b comes from the inputs 2 mod 4 and c from those 1 mod 4, so the
    // quarter turn falls on c - d. The arguments are copies, so `out` may be where they came from.
    out.set (0, (a + b) + (c + d));
    out.set (quarter, (a - b) - (c - d).timesI());
    out.set (2 * quarter, (a + b) - (c + d));
    out.set (3 * quarter, (a - b) + (c - d).timesI());
}

/** The first pass needs no twiddles, and does the bit reversal on the way. */
template <typename In>
void makeTransformsOfFour (In in, Split out, std::size_t size, const FFT::Tables& tables) noexcept
{
    const auto quarter = size / 4;
    // The table is made for the full size N, and steps of N / size drop the spare low bits. With N
    // = 16 and size = 8, i = 1 reads entry 2, which is 4, just as 001 reversed is 100. As i stays
    // below size / 4, each result is a multiple of 4 and starts a group of its own.
    const auto tableStep = tables.bitReversed.size() / size;

    for (std::size_t i = 0; i < quarter; ++i)
        butterfly (in[i], in[i + 2 * quarter], in[i + quarter], in[i + 3 * quarter],
                   out.from (tables.bitReversed[i * tableStep]), 1);
}

void joinInFours (Split data, std::size_t size, std::size_t quarter, const FFT::Tables& tables) noexcept
{
    // w1 is the root for the joined length, w2 its square and w3 its cube. The square needs no
    // table, because the twiddles from `quarter` on turn twice as fast as those from 2 * quarter
    // on.
    const auto w1 = viewOf (tables.twiddles).from (2 * quarter);
    const auto w2 = viewOf (tables.twiddles).from (quarter);
    const auto w3 = viewOf (tables.cubedTwiddles).from (2 * quarter);

    for (std::size_t start = 0; start < size; start += 4 * quarter)
    {
        INDEPENDENT_ITERATIONS
        for (std::size_t k = 0; k < quarter; ++k)
        {
            const auto x = data.from (start + k);
            butterfly (x[0], x[quarter] * w2[k], x[2 * quarter] * w1[k], x[3 * quarter] * w3[k], x, quarter);
        }
    }
}

void joinHalves (Split data, std::size_t half, const FFT::Tables& tables) noexcept
{
    const auto w = viewOf (tables.twiddles).from (half);

    INDEPENDENT_ITERATIONS
    for (std::size_t k = 0; k < half; ++k)
    {
        const auto even = data[k], odd = data[k + half] * w[k];
        data.set (k, even + odd);
        data.set (k + half, even - odd);
    }
}

/** The forward transform, decimated in time, of any power-of-two size up to the tables' own. */
template <typename In>
void transform (In in, Split out, std::size_t size, const FFT::Tables& tables) noexcept
{
    // Sizes 1 and 2 are copied in order, as reversing no bit or one bit changes nothing.
    std::size_t length = size < 4 ? 1 : 4;

    if (size < 4)
        for (std::size_t i = 0; i < size; ++i)
            out.set (i, in[i]);
    else
        makeTransformsOfFour (in, out, size, tables);

    // For size 64 the lengths go 4, 16, 64. For size 32 they stop at 16, and joinHalves() does the
    // rest.
    for (; 4 * length <= size; length *= 4)
        joinInFours (out, size, length, tables);

    if (length < size)
        joinHalves (out, length, tables);
}

std::size_t reverseBits (std::size_t value, std::size_t size) noexcept
{
    std::size_t reversed = 0;

    // Runs once per halving of size, so leading zeros are reversed too: 3 in size 16 becomes 12.
    for (; size > 1; size /= 2, value /= 2)
        reversed = 2 * reversed + value % 2;

    return reversed;
}
} // namespace

// Rewrites the tables, so no transform may be running meanwhile. A negative size becomes 0, for
// which run() does nothing.
void FFT::init (int newSize)
{
    size = static_cast<std::size_t> (std::max (newSize, 0));
    tables.twiddles.resize (size);
    tables.cubedTwiddles.resize (size);
    tables.bitReversed.resize (size);

    for (std::size_t i = 1; i < size; ++i)
    {
        // The highest set bit picks the sub-table and the rest is the position in it: i = 6 gives
        // half = 4, position 2 and angle -pi / 2. Index 0 has no such bit and would divide by
        // zero, so the loop starts at 1.
        const auto half = std::bit_floor (i);
        const auto angle = -std::numbers::pi * static_cast<double> (i - half) / static_cast<double> (half);

        viewOf (tables.twiddles).set (i, { std::cos (angle), std::sin (angle) });
        viewOf (tables.cubedTwiddles).set (i, { std::cos (3.0 * angle), std::sin (3.0 * angle) });
        tables.bitReversed[i] = static_cast<std::uint32_t> (reverseBits (i, size));
    }
}

void FFT::run (std::complex<double>* data, bool inverse) const
{
    if (size == 0)
        return;

    Spectrum result;
    result.resize (size);

    // The standard lets an array of std::complex<double> be read as pairs of doubles, real part
    // first.
    const auto in = asPairs (reinterpret_cast<double*> (data));
    const auto out = viewOf (result);
    transform (inverse ? in.withPartsSwapped() : in, inverse ? out.withPartsSwapped() : out, size, tables);

    const auto scale = inverse ? 1.0 / static_cast<double> (size) : 1.0;

    for (std::size_t i = 0; i < size; ++i)
        in.set (i, out[i] * scale);
}

// N real samples are transformed as N/2 complex ones. The spectra of the even and of the odd samples are then told
// apart by their symmetry, and joined.
VECTORISED void FFT::forwardReal (std::span<const double> samples, Spectrum& bins) const noexcept
{
    const auto half = size / 2;
    const auto x = viewOf (bins);
    const auto w = viewOf (tables.twiddles).from (half);

    transform (asPairs (samples.data()), x, half, tables);

    // The real part sums the even samples and the imaginary part the odd ones. Samples 1, 2, 3, 4
    // give 4 + 6i, hence bin 0 = 10 and bin 2 = -2. The middle value, -2 - 2i, is its own mirror
    // image, and its conjugate is bin 1. `bins` needs room for N/2 + 1 values.
    const auto first = x[0];
    x.set (0, { first.re + first.im, 0.0 });
    x.set (half, { first.re - first.im, 0.0 });
    x.set (half / 2, x[half / 2].conjugate());

    INDEPENDENT_ITERATIONS
    for (std::size_t k = 1; k < half / 2; ++k)
    {
        // Stopping before half / 2 keeps the pairs k and half - k apart, so no step reads what
        // another has written.
        const auto low = x[k] * 0.5, high = x[half - k].conjugate() * 0.5;
        const auto even = low + high, odd = (high - low).timesI() * w[k];
        x.set (k, even + odd);
        x.set (half - k, (even - odd).conjugate());
    }
}

VECTORISED void FFT::inverseReal (Spectrum& bins, std::span<double> samples) const noexcept
{
    const auto half = size / 2;
    const auto scale = 1.0 / static_cast<double> (size);
    const auto x = viewOf (bins);
    const auto w = viewOf (tables.twiddles).from (half);
    // Borrows the samples' memory for the transform's input, real parts in the first half and
    // imaginary parts in the second. The result lands in `bins` and is interleaved from there.
    const Split packed { samples.data(), samples.data() + half };

    // Only the real parts of the two end bins count.
    packed.set (0, { x[0].re + x[half].re, x[0].re - x[half].re });
    packed.set (half / 2, x[half / 2].conjugate() * 2.0);

    INDEPENDENT_ITERATIONS
    for (std::size_t k = 1; k < half / 2; ++k)
    {
        // Undoes forwardReal()'s split without halving, so the packed values are twice as large.
        // Dividing by N, not N/2, makes up for it.
        const auto low = x[k], high = x[half - k].conjugate();
        const auto even = low + high, odd = ((low - high) * w[k].conjugate()).timesI();
        packed.set (k, even + odd);
        packed.set (half - k, (even - odd).conjugate());
    }

    transform (packed.withPartsSwapped(), x.withPartsSwapped(), half, tables);

    INDEPENDENT_ITERATIONS
    for (std::size_t i = 0; i < half; ++i)
        asPairs (samples.data()).set (i, x[i] * scale);
}
} // namespace strip
