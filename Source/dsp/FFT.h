#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace strip
{
/** Complex values with their real and imaginary parts in separate arrays, which is how they vectorise. */
struct Spectrum
{
    void resize (std::size_t numBins)
    {
        re.assign (numBins, 0.0);
        im.assign (numBins, 0.0);
    }

    std::size_t size() const noexcept { return re.size(); }
    double power (std::size_t bin) const noexcept { return re[bin] * re[bin] + im[bin] * im[bin]; }

    std::vector<double> re, im;
};

/** The Fourier transform of a power-of-two size N. Forward is unscaled, and inverse divides by N.
    After init() any number of threads may share one.
*/
class FFT
{
public:
    void init (int size);

    /** Transforms N complex values in place. Allocates its working space, so it is not for the audio thread. */
    void run (std::complex<double>* data, bool inverse) const;

    /** Bins 0 to N/2 of N real samples, at half the cost of run() and without allocating. N is at least 4. */
    void forwardReal (std::span<const double> samples, Spectrum& bins) const noexcept;

    /** The inverse of forwardReal(). Uses `bins` as its working space, and so spoils them. */
    void inverseReal (Spectrum& bins, std::span<double> samples) const noexcept;

    struct Tables
    {
        Spectrum twiddles;      ///< For each power of two h below N, from index h on: e^(-i pi k / h), for k below h.
        Spectrum cubedTwiddles; ///< Their cubes.
        std::vector<std::uint32_t> bitReversed;
    };

private:
    std::size_t size = 0;
    Tables tables;
};
} // namespace strip
