#pragma once

#include "chapter/Segment.h"
#include "platform/Progress.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>

namespace bv
{
/** What a run of samples looks like from afar. */
struct Bin
{
    float min = 0.0f;
    float max = 0.0f;
    float meanSquare = 0.0f;

    bool operator== (const Bin&) const = default;
};

/** A take's waveform at every zoom: level 0 has a bin for each 256 samples, and each level above one for every four
    bins below. Drawing from it costs the same however long the take is.

    One thread may append while others read. None of it is for the audio thread: it locks, and append() allocates.
*/
class Peaks
{
public:
    static constexpr int samplesPerBin = 256;
    static constexpr int numLevels = 14;

    /** The take's pyramid, from its cache file when that is valid; otherwise built, and cached for next time.
        Null only when `progress` stopped the building.
    */
    static std::unique_ptr<Peaks> forTake (const juce::File& take, juce::AudioFormatReader&, const Progress& = {});

    /** Empties the pyramid and readies it for one or two channels. */
    void reset (int numChannels);

    /** Adds samples at the end. A mono source feeds both channels of a stereo pyramid. */
    void append (const float* const* data, int numChannels, int numSamples);

    /** Starts afresh and appends the whole file. False when `progress` stopped it. */
    bool buildFrom (juce::AudioFormatReader&, const Progress& = {});

    /** Fills `numBins` bins that together cover `len` samples from `start`, from the coarsest level that is fine
        enough. Bins beyond the last complete one of that level are zero.
    */
    void read (int channel, int64 start, int64 len, Bin* out, int numBins) const;

    /** The largest absolute sample of any channel over the whole range, to within a level-0 bin at each end. */
    float peakWithin (int64 start, int64 len) const;

    /** "take3.bvpeaks" beside "take3.wav". Never the take itself. */
    static juce::File cacheFileFor (const juce::File& take);

    /** Writes the take's cache file. One that cannot be written is simply not there next time. */
    void writeCache (const juce::File& take) const;

    /** Loads the take's cache file. False, with the pyramid unchanged, when it is missing, stale or damaged. */
    bool readCache (const juce::File& take);

    int channels = 0;             ///< 1 or 2; 0 until reset or loaded.
    std::atomic<int64> total = 0; ///< The samples covered, those of the unfinished bin included.

private:
    using Levels = std::array<std::vector<Bin>, numLevels>;

    struct PendingBin
    {
        float min = std::numeric_limits<float>::max();
        float max = std::numeric_limits<float>::lowest();
        float sumOfSquares = 0.0f;

        void add (const float* samples, int numSamples) noexcept;
    };

    void reserveFor (int64 numSamples);
    void closePendingBins();

    juce::ReadWriteLock lock;
    std::array<Levels, 2> levels;
    std::array<PendingBin, 2> pending;
    int pendingCount = 0;
};
} // namespace bv
