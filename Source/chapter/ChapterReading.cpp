#include "chapter/Chapter.h"

#include "chapter/SegmentWalk.h"
#include "platform/AudioReaders.h"

#include <algorithm>
#include <optional>
#include <span>

namespace bv
{
namespace
{
using Buffer = juce::AudioBuffer<float>;

int samplesAt (double rate, double seconds) noexcept
{
    return std::max (2, static_cast<int> (std::lround (seconds * rate)));
}

/** Reads a segment's take, with its gain, from `offset` samples into the segment, which may lie outside it. */
void readSegment (const Chapter& chapter, const Segment& segment, int64 offset, Buffer& dest, int destStart, int count)
{
    const auto* take = chapter.takeOf (segment);

    if (take == nullptr || take->reader == nullptr)
    {
        dest.clear (destStart, count);
        return;
    }

    readSamples (*take->reader, dest, destStart, count, segment.start + offset);
    dest.applyGain (destStart, count, segment.gain);
}

/** The edit list without the segments that end before a position, and where what is left of it begins. */
std::pair<std::span<const Segment>, int64> segmentsFrom (std::span<const Segment> segments, int64 position)
{
    std::size_t first = 0;
    int64 start = 0;

    while (first < segments.size() && start + segments[first].len < position)
        start += segments[first++].len;

    return { segments.subspan (first), start };
}

/** Where one segment gives way to the next. */
struct Join
{
    const Segment& outgoing;
    const Segment& incoming;
    int64 position;

    /** The same audio runs through it, so that at most the gain changes. */
    bool isSeamless() const noexcept { return continues (outgoing, incoming); }
    bool needsFade() const noexcept { return ! isSeamless() || outgoing.gain != incoming.gain; }

    /** That many samples around the join, an odd one after it. */
    juce::Range<int64> around (int length) const noexcept
    {
        return juce::Range<int64>::withStartAndLength (position - length / 2, length);
    }
};

/** What one side's take holds across a join, where the other side plays. */
enum class Across
{
    nothing, ///< Nothing that may play there: the take ends, or what it kept may be raw and the other side is mastered.
    copy,    ///< A copy of what the other side plays, at any gain: what a rendered take keeps around its range.
    own      ///< Audio of its own, such as the rest of a take, or a master carried on.
};

/** How a join between takes that keep copies of each other's audio fades. */
enum class Fade
{
    plain,  ///< Each side fades in power, through silence where its take holds nothing, as any other join does.
    cut,    ///< Each side plays up to the join: neither holds anything across it that may play there.
    before, ///< Before the join the outgoing side fades into what the incoming take holds there.
    after   ///< After the join what the outgoing take holds there fades into the incoming side.
};

/** Rows: what the outgoing take holds after the join. Columns: what the incoming take holds before it. A half fades
    into audio of a take's own where it can, since a copy holds only what the other side plays anyway, and before the
    join rather than after, so that the join lands on the incoming take itself. Through a copy the fade is at most a
    change of gain.
*/
constexpr Fade fades[3][3] {
    //                 nothing        copy           own
    /* nothing */ { Fade::cut, Fade::before, Fade::before },
    /* copy    */ { Fade::after, Fade::before, Fade::before },
    /* own     */ { Fade::after, Fade::after, Fade::before },
};

/** Crossfades joins: slowly where it is quiet, so that the room does not jump, and quickly in speech, so that no
    syllable is heard twice. Each side is read from its own take, across the join.
*/
class JoinFader
{
public:
    JoinFader (const Chapter& chapterToRead, Buffer& scratchA, Buffer& scratchB, int numChannels)
        : chapter (chapterToRead),
          outgoingAudio (scratchA),
          incomingAudio (scratchB)
    {
        for (auto* scratch : { &outgoingAudio, &incomingAudio })
            scratch->setSize (numChannels, longestFade, false, false, true);
    }

    /** No fade reaches further than this from its join. */
    int reach() const noexcept { return longestFade; }

    /** Overwrites what lies in `wanted` of the join's fade. Sample `destStart` of `dest` is the start of `wanted`. */
    void fade (const Join& join, juce::Range<int64> wanted, Buffer& dest, int destStart)
    {
        const auto room = std::min ({ join.outgoing.len, join.incoming.len, int64 { longestFade } });
        const auto window = std::max (shortestFade, static_cast<int> (room));

        if (! join.needsFade() || ! join.around (window).intersects (wanted))
            return;

        const auto whole = join.around (fadeLength (levelDb (join, std::min (probeLength, window)), window));
        const auto part = whole.getIntersectionWith (wanted);

        if (! part.isEmpty())
            mix (join, whole, part, dest, destStart + static_cast<int> (part.getStart() - wanted.getStart()));
    }

private:
    static constexpr double shortestFadeSeconds = 0.012;
    static constexpr double probeSeconds = 0.02;
    static constexpr double comparedSeconds = 0.002;
    static_assert (Chapter::keptAroundSeconds > Chapter::longestFadeSeconds / 2.0 + comparedSeconds + 0.001,
                   "A rendered take's copy must reach past the fades, to where the joins compare it.");
    static constexpr double quietDb = -45.0;
    static constexpr double loudDb = -25.0;

    int samplesIn (double seconds) const noexcept { return samplesAt (chapter.rate, seconds); }

    /** The level of the last samples before the join and the first after it. */
    double levelDb (const Join& join, int count)
    {
        readSegment (chapter, join.outgoing, join.outgoing.len - count, outgoingAudio, 0, count);
        readSegment (chapter, join.incoming, 0, incomingAudio, 0, count);

        const auto numChannels = outgoingAudio.getNumChannels();
        double energy = 0.0;

        for (const auto* side : { &outgoingAudio, &incomingAudio })
            for (int channel = 0; channel < numChannels; ++channel)
                for (const double sample : std::span (side->getReadPointer (channel), static_cast<std::size_t> (count)))
                    energy += sample * sample;

        return 10.0 * std::log10 (energy / (2 * count * numChannels) + 1.0e-20);
    }

    int fadeLength (double level, int window) const noexcept
    {
        const auto loudness = std::clamp ((level - quietDb) / (loudDb - quietDb), 0.0, 1.0);
        return static_cast<int> (std::lround (loudness * (shortestFade - window) + window));
    }

    /** What each side's take holds across the join, over the halves of a fade that has `before` samples before it
        and `after` after it, and whether either take keeps a copy of the other's audio. Beyond the reach of any fade a
        copy is the audio itself; next to the join it may hold the fade of a join that the rendered take has since
        replaced, or come from a take of before copies were kept that far.
    */
    struct Sides
    {
        Across outgoing, incoming;
        bool keepCopies;
    };

    Sides sidesOf (const Join& join, int before, int after)
    {
        if (join.outgoing.take == join.incoming.take)
            return { Across::own, Across::own, false };

        if (const auto recorded = recordedSidesOf (join, before, after))
            return *recorded;

        const auto beyondFades = (longestFade + 1) / 2;
        const auto outgoingCopies = sidesAgree (join, 0), incomingCopies = sidesAgree (join, -comparedSamples);
        const auto outgoingKeptThis = sidesAgree (join, beyondFades);
        const auto incomingKeptThis = sidesAgree (join, -beyondFades - comparedSamples);
        const auto outgoing = chapter.holding (join.outgoing, join.outgoing.len, after);
        const auto incoming = chapter.holding (join.incoming, -before, before);

        // What a master keeps is mastered where it copies the other side beyond the fades: it was rendered beside it.
        // After its range it is otherwise the master carried on, which runs on from it without a step, or, in takes
        // of earlier versions, a copy of what followed then, which may be raw and then steps.
        const auto outgoingMayPlay = outgoing != Chapter::Holding::kept || outgoingCopies || outgoingKeptThis
                                     || ! join.incoming.mastered || runsOnWithoutAStep (join);

        return { across (outgoing, outgoingCopies, outgoingMayPlay, join.incoming.mastered),
                 across (incoming, incomingCopies, incomingKeptThis, join.outgoing.mastered),
                 outgoingCopies || incomingCopies || outgoingKeptThis || incomingKeptThis };
    }

    bool recordsWhatItMasters (const Segment& segment) const noexcept
    {
        const auto* take = chapter.takeOf (segment);
        return segment.mastered && take != nullptr && ! take->mastersOf.empty();
    }

    /** The raw edit list that a segment plays over `count` samples from `offset` samples into it: itself when it is
        raw, what its take records when it is a master, or nothing when neither is known.
    */
    std::optional<std::vector<Segment>> rawPlayedBy (const Segment& segment, int64 offset, int64 count) const
    {
        if (segment.mastered)
            return chapter.rawBehind (segment, offset, count);

        auto part = segment;
        part.start += offset;
        part.len = count;
        return std::vector { part };
    }

    /** Beside a master that records what it masters, from the records alone. A master holds before and after its
        range its master of what played there, raw, when it was rendered. Where that is the raw audio that the other
        side plays there, it is the same sound at another level, and a fade into it or out of it is a change of gain:
        so into the incoming master's lead-in before the join, or else out of the outgoing master's run-on after it.
        Where it is not, the join fades as any other, through what each take holds.
    */
    std::optional<Sides> recordedSidesOf (const Join& join, int before, int after) const
    {
        const auto outgoingRecords = recordsWhatItMasters (join.outgoing);
        const auto incomingRecords = recordsWhatItMasters (join.incoming);
        const auto recordedOrRaw = [this] (const Segment& segment)
        { return ! segment.mastered || recordsWhatItMasters (segment); };

        if (! (outgoingRecords || incomingRecords) || ! recordedOrRaw (join.outgoing)
            || ! recordedOrRaw (join.incoming))
            return std::nullopt;

        const auto plays =
            [] (const std::optional<std::vector<Segment>>& held, const std::optional<std::vector<Segment>>& played)
        { return held && played && sameAudio (*held, *played); };

        const auto leadIn = chapter.rawBehind (join.incoming, -before, before);

        if (incomingRecords && plays (leadIn, rawPlayedBy (join.outgoing, join.outgoing.len - before, before)))
            return Sides { Across::nothing, Across::own, true };

        const auto runOn = chapter.rawBehind (join.outgoing, join.outgoing.len, after);

        if (outgoingRecords && plays (runOn, rawPlayedBy (join.incoming, 0, after)))
            return Sides { Across::copy, Across::nothing, true };

        const auto holds = [] (Chapter::Holding holding)
        { return holding == Chapter::Holding::nothing ? Across::nothing : Across::own; };

        return Sides { holds (chapter.holding (join.outgoing, join.outgoing.len, after)),
                       holds (chapter.holding (join.incoming, -before, before)), false };
    }

    /** Whether two edit lists play the same audio, however their segments are cut. */
    static bool sameAudio (std::vector<Segment> list, std::vector<Segment> other)
    {
        mergeContinuing (list);
        mergeContinuing (other);
        return list == other;
    }

    /** Audio that a master keeps around its range may play beside another master only where it is known to be
        mastered (see sidesOf()): otherwise that side holds nothing across the join.
    */
    static Across across (Chapter::Holding holding, bool copiesTheOtherSide, bool knownMastered,
                          bool otherSideIsMastered) noexcept
    {
        if (holding == Chapter::Holding::nothing)
            return Across::nothing;

        if (copiesTheOtherSide)
            return Across::copy;

        const auto mayBeRaw = holding == Chapter::Holding::kept && ! knownMastered;
        return mayBeRaw && otherSideIsMastered ? Across::nothing : Across::own;
    }

    /** Whether the outgoing take runs on past the join without a step, as a master carried on does. A copy of raw
        audio kept after a master steps there, from the master's level to the raw one.
    */
    bool runsOnWithoutAStep (const Join& join)
    {
        constexpr int eachSide = 8;
        constexpr float bendsOfItsOwn = 2.0f;

        readSegment (chapter, join.outgoing, join.outgoing.len - eachSide, outgoingAudio, 0, 2 * eachSide);

        // How sharply the audio bends at each sample: at the join a step bends it twice.
        for (int channel = 0; channel < outgoingAudio.getNumChannels(); ++channel)
        {
            const auto* samples = outgoingAudio.getReadPointer (channel);
            auto sharpest = 0.0f, atTheJoin = 0.0f;

            for (int i = 2; i < 2 * eachSide; ++i)
            {
                const auto bend = std::abs (samples[i] - 2.0f * samples[i - 1] + samples[i - 2]);
                auto& most = i == eachSide || i == eachSide + 1 ? atTheJoin : sharpest;
                most = std::max (most, bend);
            }

            if (atTheJoin > bendsOfItsOwn * sharpest)
                return false;
        }

        return true;
    }

    /** Whether both sides have the same sound, not silence, from `offset` samples after the join. A take keeps its copy
        at the gain that the other side had then, and either side's gain may have changed since.
    */
    bool sidesAgree (const Join& join, int offset)
    {
        readBothSides (join, offset, comparedSamples);
        const auto outgoingGain = join.outgoing.gain, incomingGain = join.incoming.gain;
        const std::array ratios { outgoingGain / incomingGain, 1.0f / incomingGain, outgoingGain };

        for (auto ratio = ratios.begin(); ratio != ratios.end(); ++ratio)
            if (std::find (ratios.begin(), ratio, *ratio) == ratio && agreeAtRatio (*ratio))
                return true;

        return false;
    }

    /** Whether the outgoing side's samples are the incoming side's times `ratio`, but for rounding, and not silence. */
    bool agreeAtRatio (float ratio) const
    {
        constexpr float roundingError = 1.0e-5f;
        const auto peak = outgoingAudio.getMagnitude (0, comparedSamples);
        auto largestDifference = 0.0f;

        for (int channel = 0; channel < outgoingAudio.getNumChannels(); ++channel)
            for (int i = 0; i < comparedSamples; ++i)
                largestDifference =
                    std::max (largestDifference, std::abs (outgoingAudio.getSample (channel, i)
                                                           - ratio * incomingAudio.getSample (channel, i)));

        return peak > 0.0f && largestDifference < roundingError * peak;
    }

    void readBothSides (const Join& join, int64 offset, int count)
    {
        readSegment (chapter, join.outgoing, join.outgoing.len + offset, outgoingAudio, 0, count);
        readSegment (chapter, join.incoming, offset, incomingAudio, 0, count);
    }

    /** How far into a fade of `length` samples its sample `m` lies, from 0 to 1. */
    static float share (int m, int length) noexcept
    {
        return (static_cast<float> (m) + 0.5f) / static_cast<float> (length);
    }

    void mix (const Join& join, juce::Range<int64> whole, juce::Range<int64> part, Buffer& dest, int destStart)
    {
        const auto seamless = join.isSeamless();
        const auto length = static_cast<int> (whole.getLength());
        const auto before = static_cast<int> (join.position - whole.getStart());
        const auto sides = sidesOf (join, before, length - before);
        const auto fade = seamless || ! sides.keepCopies
                              ? Fade::plain
                              : fades[static_cast<int> (sides.outgoing)][static_cast<int> (sides.incoming)];

        const auto count = static_cast<int> (part.getLength());
        readBothSides (join, part.getStart() - join.position, count);

        const auto* const* outgoing = outgoingAudio.getArrayOfReadPointers();
        const auto* const* incoming = incomingAudio.getArrayOfReadPointers();
        auto* const* mixed = dest.getArrayOfWritePointers();
        const auto skipped = static_cast<int> (part.getStart() - whole.getStart());

        for (int i = 0; i < count; ++i)
        {
            const auto m = skipped + i;

            // Through what a take holds across the join, one half fades and the other plays its own side.
            if (fade != Fade::plain)
            {
                const auto x = m < before ? (fade == Fade::before ? share (m, before) : 0.0f)
                                          : (fade == Fade::after ? share (m - before, length - before) : 1.0f);

                for (int channel = 0; channel < dest.getNumChannels(); ++channel)
                {
                    const auto from = outgoing[channel][i];
                    mixed[channel][destStart + i] = from + x * (incoming[channel][i] - from);
                }

                continue;
            }

            // The same audio on both sides adds in amplitude; different audio adds in power.
            const auto x = share (m, length);
            const auto angle = x * juce::MathConstants<float>::halfPi;
            const auto [out, in] = seamless ? std::pair (1.0f - x, x) : std::pair (std::cos (angle), std::sin (angle));
            const auto outWeight = m >= before && sides.outgoing == Across::nothing ? 0.0f : out;
            const auto inWeight = m < before && sides.incoming == Across::nothing ? 0.0f : in;

            for (int channel = 0; channel < dest.getNumChannels(); ++channel)
                mixed[channel][destStart + i] = outgoing[channel][i] * outWeight + incoming[channel][i] * inWeight;
        }
    }

    const Chapter& chapter;
    Buffer& outgoingAudio;
    Buffer& incomingAudio;
    const int longestFade = samplesIn (Chapter::longestFadeSeconds);
    const int shortestFade = samplesIn (shortestFadeSeconds);
    const int probeLength = samplesIn (probeSeconds);
    const int comparedSamples = samplesIn (comparedSeconds);
};
} // namespace

int Chapter::longestFadeReachAfterJoin() const noexcept
{
    return (samplesAt (rate, longestFadeSeconds) + 1) / 2;
}

void Chapter::read (Buffer& dest, int destStart, int n, int64 pos) const
{
    const std::scoped_lock hold (lock);
    read (segments, dest, destStart, n, pos);
}

void Chapter::read (std::span<const Segment> list, Buffer& dest, int destStart, int n, int64 pos) const
{
    const std::scoped_lock hold (lock);
    dest.clear (destStart, n);

    JoinFader fader (*this, scratchA, scratchB, dest.getNumChannels());
    const auto [rest, restStart] = segmentsFrom (list, pos - fader.reach());
    juce::Range<int64> filled (pos, pos);

    const auto layDown = [&, offset = restStart] (const Segment& part, int64 positionInRest)
    {
        const auto position = offset + positionInRest;
        readSegment (*this, part, 0, dest, destStart + static_cast<int> (position - pos), static_cast<int> (part.len));
        filled.setEnd (position + part.len);
    };

    forEachPartWithin (rest, pos - restStart, pos + n - restStart, layDown);

    const auto affecting = filled.expanded (fader.reach());
    auto position = restStart;

    // In order, so that where two fades overlap the later one stands.
    for (std::size_t i = 1; i < rest.size() && position < affecting.getEnd(); ++i)
    {
        position += rest[i - 1].len;

        if (affecting.contains (position))
            fader.fade ({ rest[i - 1], rest[i], position }, filled, dest, destStart);
    }
}
} // namespace bv
