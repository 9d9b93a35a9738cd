#include "operations/SpeechBounds.h"

#include "operations/Acx.h"
#include "operations/Levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <ranges>
#include <span>
#include <utility>

namespace bv
{
namespace
{
// A voice holds its level for most of 200 ms, as a click does not: 6 windows of every 10.
constexpr std::size_t runWindows = 10;
constexpr std::size_t loudWindowsInSpeech = 6;

/** The loudest level that the audio holds for most of 200 ms. A click or a knock cannot raise it, however loud. */
double loudestHeldDb (const std::vector<double>& levelsDb)
{
    auto loudestDb = std::numeric_limits<double>::lowest();
    std::array<double, runWindows> run {};

    for (std::size_t first = 0; first + loudWindowsInSpeech <= levelsDb.size(); ++first)
    {
        const auto count = std::min (runWindows, levelsDb.size() - first);
        const auto end = run.begin() + static_cast<std::ptrdiff_t> (count);
        std::copy_n (levelsDb.begin() + static_cast<std::ptrdiff_t> (first), count, run.begin());

        // The level that 6 of these windows reach.
        const auto held = run.begin() + static_cast<std::ptrdiff_t> (loudWindowsInSpeech - 1);
        std::nth_element (run.begin(), held, end, std::greater<>());
        loudestDb = std::max (loudestDb, *held);
    }

    return loudestDb;
}

/** The level of most of the speech: the middle of the windows not far below the loudest that the voice holds. Found
    from the voice alone, it stays right when speech is only a small part of the audio.
*/
double voiceLevelDb (const std::vector<double>& levelsDb)
{
    constexpr double speechWithinDbOfLoud = 15.0;

    const auto loudDb = loudestHeldDb (levelsDb);
    return medianAbove (levelsDb, loudDb - speechWithinDbOfLoud, loudDb);
}

/** How many windows come before speech: a loud one that most of the next few follow, as they would not a click. With
    the parts of the windows given, in the same order, most of their parts must be loud: a loud sound fills a window
    that it only begins in.
*/
template <typename Iterator, typename PartIterator>
std::optional<std::size_t> countUntilSpeech (Iterator begin, Iterator end, PartIterator partsBegin,
                                             PartIterator partsEnd, std::ptrdiff_t parts, double thresholdDb)
{
    const auto isLoud = [thresholdDb] (double levelDb) { return levelDb > thresholdDb; };
    const auto loudIn = [&] (auto from, auto to, std::ptrdiff_t count)
    { return std::count_if (from, from + std::min (count, to - from), isLoud); };

    for (auto window = begin; window != end; ++window)
    {
        const auto part = partsBegin + std::min ((window - begin) * parts, partsEnd - partsBegin);
        const auto isFollowed =
            partsBegin == partsEnd
                ? loudIn (window, end, runWindows) >= static_cast<std::ptrdiff_t> (loudWindowsInSpeech)
                : loudIn (part, partsEnd, runWindows * parts)
                      >= static_cast<std::ptrdiff_t> (loudWindowsInSpeech) * parts;

        if (isLoud (*window) && isFollowed)
            return static_cast<std::size_t> (window - begin);
    }

    return std::nullopt;
}

/** From where the voice first comes within 25 dB of its usual level to where it last does. */
template <typename LevelsOfParts>
std::optional<WindowRun> findVoice (const std::vector<double>& levelsDb, LevelsOfParts partsDb, std::size_t parts)
{
    constexpr double speechBelowVoiceDb = 25.0;

    const auto thresholdDb = voiceLevelDb (levelsDb) - speechBelowVoiceDb;
    const auto partsIn = static_cast<std::ptrdiff_t> (parts);
    const auto before =
        countUntilSpeech (levelsDb.begin(), levelsDb.end(), partsDb.begin(), partsDb.end(), partsIn, thresholdDb);
    const auto after = countUntilSpeech (levelsDb.rbegin(), levelsDb.rend(), std::make_reverse_iterator (partsDb.end()),
                                         std::make_reverse_iterator (partsDb.begin()), partsIn, thresholdDb);

    // Whatever the forward search finds, the backward one finds it too, or a later window.
    if (! before || ! after)
        return std::nullopt;

    return WindowRun { *before, levelsDb.size() - *after };
}

/** What is known of each window beyond one end of speech, in order away from it. */
template <typename Value>
std::vector<Value> outwardFrom (const std::vector<Value>& windows, WindowRun speech, bool beforeSpeech)
{
    if (windows.empty())
        return {};

    const auto edge = windows.begin() + static_cast<std::ptrdiff_t> (beforeSpeech ? speech.first : speech.pastLast);

    if (beforeSpeech)
        return { std::make_reverse_iterator (edge), windows.rend() };

    return { edge, windows.end() };
}

/** The middle level of a stretch of windows, when it is steady as room is and speech is not: within 6 dB from its
    quietest tenth to its loudest. Only the first 25 windows are looked at.
*/
std::optional<double> steadyLevelDb (std::span<const double> stretch)
{
    constexpr double steadyWithinDb = 6.0;

    std::array<double, 25> sorted {};
    const auto levelsDb = std::span (sorted).first (std::min (stretch.size(), sorted.size()));
    std::copy_n (stretch.begin(), levelsDb.size(), levelsDb.begin());
    const auto at = [&levelsDb] (std::size_t index) { return levelsDb.begin() + static_cast<std::ptrdiff_t> (index); };

    // Each partial sort leaves the ranks on either side of it for the next.
    const auto low = levelsDb.size() / 10, middle = levelsDb.size() / 2, high = levelsDb.size() - 1 - low;
    std::nth_element (levelsDb.begin(), at (middle), levelsDb.end());
    std::nth_element (levelsDb.begin(), at (low), at (middle));
    std::nth_element (at (middle + 1), at (high), levelsDb.end());

    if (levelsDb[high] - levelsDb[low] > steadyWithinDb)
        return std::nullopt;

    return levelsDb[middle];
}

/** The room at one end of the audio, from the windows beyond the speech, given in order away from it; none when they
    are fewer than 100 ms. The room is what the audio holds there with nobody speaking: steady, and no louder than it
    must be. So it is the quietest steady half second, looked for every 100 ms, since a soft sound held steady above
    the room is still a sound. Only the end of the audio can raise it, its outermost half second or else 200 ms when
    they are steady: pauses that mastering or room tone made quieter than the room can lie nearer the speech. With no
    steady stretch it is a low share of the windows, so that soft speech or a click among them does not raise it.
    Nothing quieter than -100 dB is told apart.
*/
std::optional<double> roomLevelDb (std::span<const double> outward)
{
    constexpr std::size_t fewestWindows = 5;
    constexpr std::size_t stretchWindows = 25;
    constexpr std::size_t stepWindows = 5;
    constexpr std::size_t endWindows = 10;
    constexpr double lowShare = 0.3;
    constexpr double quietestDb = -100.0;

    if (outward.size() < fewestWindows)
        return std::nullopt;

    std::optional<double> quietestSteadyDb;

    for (std::size_t first = 0; first + stretchWindows <= outward.size(); first += stepWindows)
        if (const auto levelDb = steadyLevelDb (outward.subspan (first, stretchWindows)))
            quietestSteadyDb = std::min (quietestSteadyDb.value_or (*levelDb), *levelDb);

    const auto edge = outward.last (std::min (outward.size(), stretchWindows));
    auto edgeDb = steadyLevelDb (edge);

    if (! edgeDb && edge.size() >= endWindows)
        edgeDb = steadyLevelDb (edge.last (endWindows));

    if (quietestSteadyDb || edgeDb)
        return std::max ({ quietestDb, quietestSteadyDb.value_or (quietestDb), edgeDb.value_or (quietestDb) });

    std::vector<double> levelsDb (outward.begin(), outward.end());
    const auto rank = static_cast<std::size_t> (lowShare * static_cast<double> (levelsDb.size() - 1));
    return std::max (quietestDb, valueAtRank (std::move (levelsDb), rank));
}

/** Where a sound that begins here ends: where its level stops standing over `isSound` for more than one window, or
    where, having fallen, it rises again by 3 dB, which begins the next sound.
*/
template <typename IsSound>
std::size_t endOfSound (std::span<const double> windows, std::size_t first, IsSound isSound)
{
    constexpr double riseDb = 3.0;

    // A soft sound can dip under the line for a window and still go on.
    const auto goesOn = [&] (std::size_t at)
    { return isSound (windows[at]) || (at + 1 < windows.size() && isSound (windows[at + 1])); };

    auto peak = first, lowest = first, at = first + 1;

    for (; at < windows.size() && goesOn (at); ++at)
    {
        if (lowest == peak && windows[at] >= windows[peak])
            peak = lowest = at;
        else if (windows[at] < windows[lowest])
            lowest = at;
        else if (windows[at] > windows[lowest] + riseDb)
            return lowest;
    }

    return at;
}

/** Whether a sound in these windows lasts a word's length, 120 ms. With the parts of the windows given, in the same
    order, that is how long its parts stand over `isSound`, from the first to the last, in the windows that it spans
    and one on either side: a loud sound fills a window that it only begins in, and would seem longer than it is. Its
    outermost parts are only partly over the line, so one part less will do.
*/
template <typename IsSound>
bool lastsAWord (std::span<const double> outwardParts, std::size_t parts, std::size_t first, std::size_t end,
                 IsSound isSound)
{
    constexpr std::size_t wordWindows = 6;

    if (outwardParts.empty())
        return end - first >= wordWindows;

    const auto from = first * parts - std::min<std::size_t> (first, 1) * parts;
    const auto spanned = outwardParts.subspan (from, std::min (outwardParts.size(), (end + 1) * parts) - from);
    const auto sounding = std::ranges::find_if (spanned, isSound);
    const auto pastLast = std::find_if (spanned.rbegin(), spanned.rend(), isSound).base();

    return sounding < pastLast && static_cast<std::size_t> (pastLast - sounding) >= wordWindows * parts - 1;
}

/** Whether the sound in windows `first` to `end` is heard for `heardWindows` and no more than `gapWindows` from where
    the speech that reaches `reach` is last heard, both by `isHeard`, which may lie under the line of the sound.
*/
template <typename IsHeard>
bool isHeardBesideSpeech (std::span<const double> outward, std::size_t reach, std::size_t first, std::size_t end,
                          IsHeard isHeard, std::size_t heardWindows, std::size_t gapWindows)
{
    auto from = first, to = end, speechHeardTo = reach;

    while (from > reach && isHeard (outward[from - 1]))
        --from;

    while (to < outward.size() && isHeard (outward[to]))
        ++to;

    while (speechHeardTo < from && isHeard (outward[speechHeardTo]))
        ++speechHeardTo;

    const auto heard = std::count_if (outward.begin() + static_cast<std::ptrdiff_t> (from),
                                      outward.begin() + static_cast<std::ptrdiff_t> (to), isHeard);
    return static_cast<std::size_t> (heard) >= heardWindows && from - speechHeardTo <= gapWindows;
}

/** How many of the windows beyond an end of speech, given in order away from it, are still speech for a room at
    this level. A sound stands 6 dB over the room. One that meets the speech found so far and only falls away from it
    is its decay, or its rise, taken in while it stands 12 dB over the room: the room itself can fall slowly out of a
    gate's release for longer.
    Any other sound is speech when it holds within 20 dB of its own peak for 60 ms, as a click does not, however loud:
    mastering can smear a click, but its peak still stands far above the rest. Within 200 ms of speech that is enough,
    as the release of a consonant follows its closure; further out the sound must also last as long as a word, 120 ms,
    and then it is speech however soft or steady: a breath, a whisper, a held vowel. Such a sound ends where it falls
    25 dB under its peak, since what follows that far down is the room, or a gate letting it back in.
    A sound that cannot fail the file, none of whose windows peaks over the limit that a head or a tail is held to
    (`overPeakLimit`, one for each window when it is known), nor any between it and the speech that keeping it would
    take in, is given the benefit of the doubt: it is also speech when it is heard, 3 dB over the room, for 60 ms and
    within 200 ms of where the speech is last heard. So the soft first syllable of a whisper, which may stand 6 dB over
    the room for less than 60 ms, stays with the rest of its word.
*/
std::size_t speechReach (std::span<const double> outward, std::span<const double> outwardParts, std::size_t parts,
                         std::span<const std::uint8_t> overPeakLimit, double roomDb)
{
    constexpr double soundAboveRoomDb = 6.0;
    constexpr double heardAboveRoomDb = 3.0;
    constexpr double decayAboveRoomDb = 12.0;
    constexpr double heldWithinDbOfPeak = 20.0;
    constexpr double endsUnderPeakDb = 25.0;
    constexpr std::size_t heldWindows = 3;
    constexpr std::size_t closureWindows = 10;
    constexpr double riseDb = 3.0;

    const auto isSound = [&] (double levelDb) { return levelDb > roomDb + soundAboveRoomDb; };
    const auto isHeard = [&] (double levelDb) { return levelDb > roomDb + heardAboveRoomDb; };
    const auto isDecay = [&] (double levelDb) { return levelDb > roomDb + decayAboveRoomDb; };
    const auto countAbove = [] (std::span<const double> sound, double levelDb)
    { return static_cast<std::size_t> (std::ranges::count_if (sound, [levelDb] (double l) { return l > levelDb; })); };

    std::size_t reach = 0;

    for (std::size_t at = 0; at < outward.size();)
    {
        if (! isSound (outward[at]))
        {
            ++at;
            continue;
        }

        const auto end = endOfSound (outward, at, isSound);
        const auto sound = outward.subspan (at, end - at);
        const auto gap = at - reach;

        const auto peakDb = std::ranges::max (sound);
        const auto isHeld =
            countAbove (sound, std::max (peakDb - heldWithinDbOfPeak, roomDb + soundAboveRoomDb)) >= heldWindows;
        // Kept, the sound takes in what lies between it and the speech: a click there too.
        const auto canFail =
            overPeakLimit.empty() || std::ranges::any_of (overPeakLimit.subspan (reach, end - reach), std::identity());
        const auto isSpeech =
            (isHeld && (gap <= closureWindows || lastsAWord (outwardParts, parts, at, end, isSound)))
            || (! canFail && isHeardBesideSpeech (outward, reach, at, end, isHeard, heldWindows, closureWindows));

        // What falls away from the speech is its decay, however long. A burst that rises 3 dB over where it met the
        // speech, a click that mastering joined to the word with room lifted between, is judged as any sound is.
        const auto isDecayOnly = gap == 0 && peakDb <= sound.front() + riseDb;

        if (isDecayOnly)
            reach = at + static_cast<std::size_t> (std::ranges::find_if_not (sound, isDecay) - sound.begin());
        else if (isSpeech)
            reach = at
                    + static_cast<std::size_t> (sound.rend()
                                                - std::find_if (sound.rbegin(), sound.rend(),
                                                                [&] (double levelDb)
                                                                { return levelDb > peakDb - endsUnderPeakDb; }));

        at = end;
    }

    return reach;
}

/** The room of what lies beyond the speech, leaving out the padding at the end unless that is nearly all of it. */
std::optional<double> roomIn (std::span<const double> unpadded, std::span<const double> all)
{
    const auto roomDb = roomLevelDb (unpadded);
    return roomDb ? roomDb : roomLevelDb (all);
}

/** The windows of speech beyond one end of the voice. The room is measured in what lies beyond the speech found so
    far, so soft speech there is taken out of it before it is judged again; that ends when nothing more is found.
*/
std::size_t speechBeyond (const std::vector<double>& outward, std::span<const double> outwardParts, std::size_t parts,
                          std::span<const std::uint8_t> overPeakLimit, std::size_t padding, double fallbackRoomDb)
{
    constexpr int mostRounds = 4;
    std::size_t reach = 0;

    for (int round = 0; round < mostRounds; ++round)
    {
        const auto unpadded = std::span (outward).first (outward.size() - std::min (padding, outward.size()));
        const auto roomDb = round == 0 ? std::optional (roomIn (unpadded, outward).value_or (fallbackRoomDb))
                                       : roomIn (unpadded.subspan (std::min (reach, unpadded.size())),
                                                 std::span (outward).subspan (reach));

        if (! roomDb)
            break;

        const auto further = speechReach (outward, outwardParts, parts, overPeakLimit, *roomDb);

        if (further <= reach)
            break;

        reach = further;
    }

    return reach;
}

/** The quietest tenth of the windows of the voice: its pauses, for audio that has little room at either end. */
double pausesLevelDb (const std::vector<double>& levelsDb, WindowRun voice)
{
    const std::vector<double> within (levelsDb.begin() + static_cast<std::ptrdiff_t> (voice.first),
                                      levelsDb.begin() + static_cast<std::ptrdiff_t> (voice.pastLast));
    return valueAtRank (within, std::max<std::size_t> (within.size() / 10, 1) - 1);
}

/** As findSpeech(), with the level of each of the `parts` parts of every window when they are known, and whether each
    window's peak is over the limit of a head or a tail; none of either when they are not.
*/
template <typename LevelsOfParts>
std::optional<WindowRun> findSpeechIn (const std::vector<double>& levelsDb, LevelsOfParts partsDb, std::size_t parts,
                                       PaddingWindows padding, const std::vector<std::uint8_t>& overPeakLimit = {})
{
    constexpr std::size_t fewestWindows = 4;

    if (levelsDb.size() < fewestWindows)
        return std::nullopt;

    const auto voice = findVoice (levelsDb, partsDb, parts);

    if (! voice)
        return std::nullopt;

    const auto before = outwardFrom (levelsDb, *voice, true);
    const auto after = outwardFrom (levelsDb, *voice, false);
    const auto overBefore = outwardFrom (overPeakLimit, *voice, true);
    const auto overAfter = outwardFrom (overPeakLimit, *voice, false);

    // An end too short to hold room is judged by the room at the other, or else by the pauses.
    const auto roomBeforeDb = roomLevelDb (before), roomAfterDb = roomLevelDb (after);
    const auto pausesDb = pausesLevelDb (levelsDb, *voice);

    // The parts of the same windows, in the same order away from the speech.
    std::vector<double> partsBefore, partsAfter;

    if (! partsDb.empty())
    {
        const auto edge = [&] (std::size_t window)
        { return partsDb.begin() + static_cast<std::ptrdiff_t> (window * parts); };
        partsBefore.assign (std::make_reverse_iterator (edge (voice->first)),
                            std::make_reverse_iterator (partsDb.begin()));
        partsAfter.assign (edge (voice->pastLast), partsDb.end());
    }

    return WindowRun {
        voice->first
            - speechBeyond (before, partsBefore, parts, overBefore, padding.before, roomAfterDb.value_or (pausesDb)),
        voice->pastLast
            + speechBeyond (after, partsAfter, parts, overAfter, padding.after, roomBeforeDb.value_or (pausesDb))
    };
}
} // namespace

std::optional<WindowRun> findSpeech (const std::vector<double>& levelsDb, PaddingWindows padding)
{
    return findSpeechIn (levelsDb, std::span<const double>(), 1, padding);
}

namespace levelcode
{
std::uint16_t fromDb (double levelDb) noexcept
{
    constexpr double highestCode = std::numeric_limits<std::uint16_t>::max();
    const auto steps = std::round ((levelDb - lowestDb) * stepsInADb);
    return static_cast<std::uint16_t> (std::clamp (steps, 0.0, highestCode));
}

double toPower (std::uint16_t code) noexcept
{
    static const auto powers = []
    {
        std::vector<double> table (std::size_t { std::numeric_limits<std::uint16_t>::max() } + 1);

        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = std::pow (10.0, toDb (static_cast<std::uint16_t> (i)) / 10.0);

        return table;
    }();

    return powers[code];
}

std::uint16_t ofPeak (float peak) noexcept
{
    return fromDb (juce::Decibels::gainToDecibels (static_cast<double> (peak), lowestDb));
}
} // namespace levelcode

bool isOverHeadAndTailPeakLimit (std::uint16_t peakCode) noexcept
{
    return levelcode::toDb (peakCode) > acx::maxHeadTailPeakDb;
}

void PartLevels::reserve (std::size_t parts)
{
    codes.reserve (parts);
    overPeakLimit.reserve (parts);
}

void PartLevels::add (double power, bool overLimit)
{
    codes.push_back (levelcode::fromDb (levelDbOf (power)));
    overPeakLimit.push_back (overLimit);
}

int speechWindowSamples (double rate) noexcept
{
    constexpr double windowSeconds = 0.02;
    constexpr int shortestWindowSamples = 64;
    return std::max (shortestWindowSamples, static_cast<int> (std::lround (windowSeconds * rate)));
}

std::size_t speechWindowParts (int windowSamples) noexcept
{
    for (const auto parts : { 6, 4, 3, 2 })
        if (windowSamples % parts == 0)
            return static_cast<std::size_t> (parts);

    return 1;
}

std::size_t clickPartsAt (const PartLevels& levels, std::size_t partsInWindow, std::size_t part) noexcept
{
    constexpr double overSidesDb = 15.0;
    const auto longestParts = std::max<std::size_t> (1, partsInWindow * 5 / 6);

    if (part == 0)
        return 0;

    auto quietestDb = std::numeric_limits<double>::max();
    auto isOver = false;

    for (std::size_t parts = 1; parts <= longestParts && part + parts < levels.size(); ++parts)
    {
        const auto last = part + parts - 1;
        quietestDb = std::min (quietestDb, levels.levelDb (last));
        isOver = isOver || levels.isOverPeakLimit (last);
        const auto sidesDb = std::max (levels.levelDb (part - 1), levels.levelDb (last + 1));

        if (isOver && quietestDb >= sidesDb + overSidesDb)
            return parts;
    }

    return 0;
}

namespace
{
/** A click, the window before it and the room lifted after it, and the level that they are read at: the quietest of
    the 40 ms before them. A gate that looks ahead opens before the click.
*/
struct Lift
{
    std::size_t first = 0;
    std::size_t pastLast = 0;
    std::uint16_t floorCode = 0;
};

/** Each click, with what follows it until the audio rises 6 dB over the quietest part since the click, or falls to
    where it was before. Linear in the number of parts.
*/
std::vector<Lift> clickLifts (const PartLevels& levels, std::size_t partsInWindow)
{
    constexpr double riseDb = 6.0;

    std::vector<Lift> lifts;

    for (std::size_t part = 1; part < levels.size(); ++part)
    {
        const auto clickParts = clickPartsAt (levels, partsInWindow, part);

        if (clickParts == 0)
            continue;

        const auto first = std::max (part - std::min (part, partsInWindow), lifts.empty() ? 0 : lifts.back().pastLast);
        auto floorDb = levels.levelDb (first);

        for (auto before = first - std::min (first, 2 * partsInWindow); before < first; ++before)
            floorDb = std::min (floorDb, levels.levelDb (before));

        auto end = part + clickParts;

        for (auto lowestDb = std::numeric_limits<double>::max();
             end < levels.size() && levels.levelDb (end) > floorDb && levels.levelDb (end) <= lowestDb + riseDb; ++end)
            lowestDb = std::min (lowestDb, levels.levelDb (end));

        lifts.push_back ({ first, end, levelcode::fromDb (floorDb) });
        part = end - 1;
    }

    return lifts;
}

/** The levels of the parts as the search reads them: a click and what it lifted no louder than what came before. */
class SearchedParts
{
public:
    SearchedParts (const PartLevels& partLevels, std::size_t partsInWindow)
        : levels (partLevels),
          lifts (clickLifts (partLevels, partsInWindow))
    {
    }

    double levelDb (std::size_t part) const noexcept { return levelcode::toDb (codeAt (part, liftAt (part))); }

    /** Reading the parts in order, with `lift` the first that does not end before them, is cheaper. */
    double power (std::size_t part, const Lift*& lift) const noexcept
    {
        while (lift != lifts.data() + lifts.size() && lift->pastLast <= part)
            ++lift;

        return levelcode::toPower (codeAt (part, lift));
    }

    const Lift* firstLift() const noexcept { return lifts.data(); }

private:
    const Lift* liftAt (std::size_t part) const noexcept
    {
        const auto after = std::ranges::upper_bound (lifts, part, {}, &Lift::first);
        return after == lifts.begin() ? lifts.data() + lifts.size() : &*std::prev (after);
    }

    std::uint16_t codeAt (std::size_t part, const Lift* lift) const noexcept
    {
        const auto code = levels.code (part);
        const auto isLifted = lift != lifts.data() + lifts.size() && lift->first <= part && part < lift->pastLast;
        return isLifted ? std::min (code, lift->floorCode) : code;
    }

    const PartLevels& levels;
    std::vector<Lift> lifts;
};

/** The levels of a run of parts, in order, worked out as they are read: the search reads few of them, near the ends
    of the speech, and a level for every part of three hours would take 26 MB.
*/
class PartsDb
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = double;

        Iterator() = default;
        Iterator (const SearchedParts& partLevels, difference_type part) : levels (&partLevels), at (part) { }

        double operator*() const noexcept { return levels->levelDb (static_cast<std::size_t> (at)); }
        double operator[] (difference_type n) const noexcept { return *(*this + n); }

        Iterator& operator+= (difference_type n) noexcept { return at += n, *this; }
        Iterator& operator-= (difference_type n) noexcept { return at -= n, *this; }
        Iterator& operator++() noexcept { return *this += 1; }
        Iterator& operator--() noexcept { return *this -= 1; }
        Iterator operator++ (int) noexcept { return std::exchange (*this, *this + 1); }
        Iterator operator-- (int) noexcept { return std::exchange (*this, *this - 1); }

        friend Iterator operator+ (Iterator i, difference_type n) noexcept { return i += n; }
        friend Iterator operator+ (difference_type n, Iterator i) noexcept { return i += n; }
        friend Iterator operator- (Iterator i, difference_type n) noexcept { return i -= n; }
        friend difference_type operator- (const Iterator& a, const Iterator& b) noexcept { return a.at - b.at; }
        friend bool operator== (const Iterator& a, const Iterator& b) noexcept { return a.at == b.at; }
        friend auto operator<=> (const Iterator& a, const Iterator& b) noexcept { return a.at <=> b.at; }

    private:
        const SearchedParts* levels = nullptr;
        difference_type at = 0;
    };

    PartsDb (const SearchedParts& partLevels, std::size_t first, std::size_t count)
        : levels (partLevels),
          from (static_cast<std::ptrdiff_t> (first)),
          to (static_cast<std::ptrdiff_t> (first + count))
    {
    }

    Iterator begin() const noexcept { return { levels, from }; }
    Iterator end() const noexcept { return { levels, to }; }
    bool empty() const noexcept { return from == to; }

private:
    const SearchedParts& levels;
    std::ptrdiff_t from, to;
};

static_assert (std::random_access_iterator<PartsDb::Iterator>);
} // namespace

std::optional<WindowRun> findSpeechInParts (const PartLevels& partLevels, std::size_t parts,
                                            PaddingWindows paddingParts)
{
    const auto total = partLevels.size();
    const auto unpaddedParts = total - std::min (paddingParts.after, total);
    const SearchedParts searched (partLevels, parts);
    const PartsDb partsDb (searched, 0, total);

    std::optional<WindowRun> found;
    std::vector<double> levelsDb;
    std::vector<std::uint8_t> overPeakLimit;

    for (std::size_t placement = 0; placement < parts && placement < total; ++placement)
    {
        // The windows that begin at this part of the first, and the padding that they hold whole.
        const auto windows = (total - placement) / parts;
        levelsDb.resize (windows);
        overPeakLimit.resize (windows);

        auto lift = searched.firstLift();

        for (std::size_t window = 0; window < windows; ++window)
        {
            const auto first = placement + window * parts;
            auto sumOfPowers = 0.0;
            auto isOver = false;

            for (auto part = first; part < first + parts; ++part)
            {
                sumOfPowers += searched.power (part, lift);
                isOver = isOver || partLevels.isOverPeakLimit (part);
            }

            levelsDb[window] = levelDbOf (sumOfPowers / static_cast<double> (parts));
            overPeakLimit[window] = isOver ? 1 : 0;
        }

        const auto beforePadding = (std::max (unpaddedParts, placement) - placement + parts - 1) / parts;
        const PaddingWindows padding { paddingParts.before > placement ? (paddingParts.before - placement) / parts : 0,
                                       windows - std::min (windows, beforePadding) };

        if (const auto speech =
                findSpeechIn (levelsDb, PartsDb (searched, placement, windows * parts), parts, padding, overPeakLimit))
        {
            const WindowRun inParts { placement + speech->first * parts, placement + speech->pastLast * parts };
            found = found ? WindowRun { std::min (found->first, inParts.first),
                                        std::max (found->pastLast, inParts.pastLast) }
                          : inParts;
        }
    }

    // A sound that begins part way through the outermost window fills it: the parts of that window far under its
    // loudest, on the outside of it, are not yet the sound.
    if (found && found->pastLast - found->first > 2 * parts)
    {
        constexpr double underSoundDb = 20.0;
        const auto first = partsDb.begin() + static_cast<std::ptrdiff_t> (found->first);
        const auto pastLast = partsDb.begin() + static_cast<std::ptrdiff_t> (found->pastLast);
        const auto outerParts = static_cast<std::ptrdiff_t> (parts);

        const auto soundFrom = [underSoundDb] (auto outermost, auto pastWindow)
        {
            const auto underDb = *std::max_element (outermost, pastWindow) - underSoundDb;
            return std::find_if (outermost, pastWindow, [underDb] (double levelDb) { return levelDb >= underDb; });
        };

        found->first += static_cast<std::size_t> (soundFrom (first, first + outerParts) - first);
        const auto last = std::make_reverse_iterator (pastLast);
        found->pastLast -= static_cast<std::size_t> (soundFrom (last, last + outerParts) - last);
    }

    return found;
}
} // namespace bv
