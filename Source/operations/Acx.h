#pragma once

#include <juce_core/juce_core.h>

// What ACX asks of an audiobook file, and whether a measurement meets it. A value that is not a number never passes.

namespace bv
{
namespace acx
{
inline constexpr double minRmsDb = -23.0;
inline constexpr double maxRmsDb = -18.0;
inline constexpr double maxPeakDb = -3.0;
inline constexpr double maxFloorDb = -60.0;

inline constexpr double sampleRate = 44100.0;
inline constexpr double rateToleranceHz = 1.0;

// ACX says 0.5 to 1 s and 1 to 5 s. The extra 50 ms allow for how coarsely the edges of speech can be found.
inline constexpr double minHeadSeconds = 0.45;
inline constexpr double maxHeadSeconds = 1.05;
inline constexpr double minTailSeconds = 0.95;
inline constexpr double maxTailSeconds = 5.05;

inline constexpr double maxHeadTailRmsDb = -60.0;
inline constexpr double maxHeadTailPeakDb = -50.0;

/** What a level reads when it was not measured, or nothing was there. */
inline constexpr double unmeasuredDb = -200.0;
} // namespace acx

/** The measurement of a chapter or of an exported file. */
struct AcxResult
{
    double rmsDb = acx::unmeasuredDb;    ///< Over the 400 ms windows that are not digital silence.
    double peakDb = acx::unmeasuredDb;   ///< The highest absolute sample.
    double floorDb = acx::unmeasuredDb;  ///< The quietest 500 ms.
    double seconds = 0.0;                ///< How much audio counted towards rmsDb.
    double sampleRate = acx::sampleRate; ///< The rate at which the audio is, or will be, delivered.

    double headSeconds = 0.0; ///< Before the first speech. This and tailSeconds are both 0 when not measured.
    double tailSeconds = 0.0; ///< After the last speech.
    double headRmsDb = acx::unmeasuredDb;
    double tailRmsDb = acx::unmeasuredDb;
    double headPeakDb = acx::unmeasuredDb;
    double tailPeakDb = acx::unmeasuredDb;

    bool operator== (const AcxResult&) const = default;
};

namespace acx
{
bool rmsPasses (const AcxResult&) noexcept;
bool peakPasses (const AcxResult&) noexcept;
bool floorPasses (const AcxResult&) noexcept;
bool ratePasses (const AcxResult&) noexcept;

/** RMS, peak and noise floor together. */
bool levelsPass (const AcxResult&) noexcept;

bool headAndTailMeasured (const AcxResult&) noexcept;
bool headLengthPasses (const AcxResult&) noexcept;
bool tailLengthPasses (const AcxResult&) noexcept;

/** The RMS and the peak of both ends. */
bool headAndTailAreQuiet (const AcxResult&) noexcept;

/** Both ends' lengths and levels. */
bool headAndTailPass (const AcxResult&) noexcept;

/** The levels, the rate, and the head and tail if they were measured. */
bool passes (const AcxResult&) noexcept;

/** The sentence for the user: "Meets ACX specifications", or what is wrong. */
juce::String verdict (const AcxResult&);
} // namespace acx
} // namespace bv
