#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>
#include <vector>

namespace bv
{
/** Converts between two sample rates with a Kaiser-windowed sinc. At equal rates it copies, bit for bit.

    It keeps no state: any stretch of the output can be computed on its own, from any thread, without allocating.
*/
class Resampler
{
public:
    static constexpr int defaultHalfLength = 48;

    /** Both rates must be positive. The kernel reaches `halfLength` samples either way, more when downsampling. */
    Resampler (double fromRate, double toRate, int halfLength = defaultHalfLength);

    /** Whether the rates are equal, to within a millionth of a hertz. */
    bool isIdentity() const noexcept { return halfTaps == 0; }

    /** How many samples last as long as `inputLength` samples of input. */
    juce::int64 outputLength (juce::int64 inputLength) const noexcept;

    /** The input sample at or just before an output sample. */
    juce::int64 inputIndexOf (juce::int64 outputIndex) const noexcept;

    /** Writes output samples `outFirst` onwards into `dst` from `dstStart`, for as many channels as both buffers have.
        `src` holds input samples `srcFirst` onwards; all other input counts as silence.
    */
    void process (const juce::AudioBuffer<float>& src, juce::int64 srcFirst, juce::int64 outFirst, int count,
                  juce::AudioBuffer<float>& dst, int dstStart) const noexcept;

    /** The same for one channel, filling all of `dst`. */
    void process (std::span<const float> src, juce::int64 srcFirst, juce::int64 outFirst,
                  std::span<float> dst) const noexcept;

    const double inRate, outRate;
    const double step;   ///< Input samples per output sample.
    const double cutoff; ///< As a fraction of half the input rate.
    const int halfTaps;  ///< Input samples that the kernel reaches either way; 0 at equal rates.

    /** The kernel at each sub-sample phase, a row each. Empty at equal rates. */
    const std::vector<float> table;
};
} // namespace bv
