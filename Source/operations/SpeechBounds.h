#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Where speech begins and ends. The exporter finds it in the chapter to cut or pad the ends, and the measurement finds
// it again in the written file to judge them, so both use this one rule.

namespace bv
{
/** The windows that speech is looked for in: 20 ms, and never fewer than 64 samples. */
int speechWindowSamples (double rate) noexcept;

/** How many parts a window is cut into: the first of 6, 4, 3 and 2 that cuts it into whole samples, or else 1. The
    audio is measured part by part, and the windows are placed at each part in turn, so that where they fall does not
    decide what is speech.
*/
std::size_t speechWindowParts (int windowSamples) noexcept;

/** Windows from `first` up to, but not including, `pastLast`. */
struct WindowRun
{
    std::size_t first = 0;
    std::size_t pastLast = 0;
};

/** How many windows at each end are padding that the exporter made, room tone that is quieter than the room. They are
    still head and tail, but the room is not judged by them.
*/
struct PaddingWindows
{
    std::size_t before = 0;
    std::size_t after = 0;
};

/** From the first to the last window of speech, given the level in dB of each consecutive window; none when there is
    no speech. The voice is found where it comes within 25 dB of its usual level for most of 200 ms, its usual level
    being taken from the loudest that it holds so long, so that a reading which is only a small part of the audio is
    still found. Beyond it, everything that stands out of the room is speech, however soft against the voice: the room
    is measured at each end for itself, since it can be louder there than in the pauses, and only a burst that is short
    and away from the speech, such as a click, is left to the room. Linear in the number of windows.
*/
std::optional<WindowRun> findSpeech (const std::vector<double>& levelsDb, PaddingWindows = {});

/** Levels in dB kept in 16 bits, in steps of 1/256 dB from -200 dB up to +56 dB: finer than anything that the search
    for speech or the measurement of a head tells apart, in a quarter of the memory of a power. Three hours of parts
    take 6.5 MB of them.
*/
namespace levelcode
{
inline constexpr double lowestDb = -200.0;
inline constexpr double stepsInADb = 256.0;

std::uint16_t fromDb (double levelDb) noexcept;

inline double toDb (std::uint16_t code) noexcept
{
    return static_cast<double> (code) / stepsInADb + lowestDb;
}

/** The power of a level so kept, from a table. */
double toPower (std::uint16_t code) noexcept;

/** The level of a highest sample, so kept. */
std::uint16_t ofPeak (float peak) noexcept;
} // namespace levelcode

/** Whether a peak, kept as a level, goes over the limit that ACX holds a head and a tail to. */
bool isOverHeadAndTailPeakLimit (std::uint16_t peakCode) noexcept;

/** What the search for speech knows of each consecutive part of the windows: its level, and whether its peak goes over
    the limit that a head or a tail is held to.
*/
class PartLevels
{
public:
    void reserve (std::size_t parts);
    void add (double power, bool overPeakLimit);

    std::size_t size() const noexcept { return codes.size(); }
    std::uint16_t code (std::size_t part) const noexcept { return codes[part]; }
    double levelDb (std::size_t part) const noexcept { return levelcode::toDb (codes[part]); }
    double power (std::size_t part) const noexcept { return levelcode::toPower (codes[part]); }
    bool isOverPeakLimit (std::size_t part) const noexcept { return overPeakLimit[part]; }

private:
    std::vector<std::uint16_t> codes;
    std::vector<bool> overPeakLimit;
};

/** How many parts a click at this part lasts: those, over no more than 16 ms (five sixths of a window), that stand
    15 dB over the part on either side of them and peak over the limit of a head or a tail, or none. A mouth click or
    a tongue's tick is that short and that sharp. A voice rises and falls over several parts, and so does the rise into
    a word or what an encoder smears ahead of it.
*/
std::size_t clickPartsAt (const PartLevels&, std::size_t partsInWindow, std::size_t part) noexcept;

/** From the first to the last part of speech: what findSpeech() finds with the windows placed at any of the parts of
    the first, since a sound that one placement hears as speech is kept. So that a loud sound, which fills a window it
    only begins in, does not seem longer than it is, how long a sound lasts is counted in its parts, and the parts of
    the outermost windows that lie far under the sound are left out. A soft sound, none of whose parts peaks over the
    limit of a head or a tail, nor any between it and the speech, and which so cannot fail the file, is kept as speech
    on less: when it is heard for 60 ms near speech. A click is no sound, nor are the 20 ms before it and what follows
    it until the audio rises 6 dB or falls back to where it was before them: a gate that a click opens, looking ahead,
    lifts the room around it, and the room so lifted would join the click to the speech. Six times the work of
    findSpeech(); beyond the parts it holds a level for each window, for the parts beyond the voice, and where each
    click is. The padding is given in parts.
*/
std::optional<WindowRun> findSpeechInParts (const PartLevels&, std::size_t partsInWindow,
                                            PaddingWindows paddingParts = {});
} // namespace bv
