#include "chapter/Chapter.h"

#include "chapter/SegmentWalk.h"
#include "platform/AudioReaders.h"

#include <algorithm>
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
    bool betweenMasters() const noexcept { return outgoing.mastered && incoming.mastered; }
    bool needsFade() const noexcept { return ! isSeamless() || outgoing.gain != incoming.gain; }

    /** That many samples around the join, an odd one after it. */
    juce::Range<int64> around (int length) const noexcept
    {
        return juce::Range<int64>::withStartAndLength (position - length / 2, length);
    }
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

    /** Whether one take holds a copy of what the other plays around the join, as a rendered take does around what it
        replaced. Beyond the reach of any fade the copy is the audio itself; next to the join it may be the fade of a
        join that the rendered take has since replaced, or a take from before copies were kept that far.
    */
    bool takesOverlap (const Join& join)
    {
        const auto beyondFades = (longestFade + 1) / 2;

        return join.outgoing.take != join.incoming.take
               && (sidesAgree (join, -comparedSamples) || sidesAgree (join, 0)
                   || sidesAgree (join, -beyondFades - comparedSamples) || sidesAgree (join, beyondFades));
    }

    /** Whether both sides have the same sound, not silence, from `offset` samples after the join. */
    bool sidesAgree (const Join& join, int offset)
    {
        constexpr float roundingError = 1.0e-5f;

        readBothSides (join, offset, comparedSamples);
        const auto peak = outgoingAudio.getMagnitude (0, comparedSamples);

        for (int channel = 0; channel < outgoingAudio.getNumChannels(); ++channel)
            outgoingAudio.addFrom (channel, 0, incomingAudio, channel, 0, comparedSamples, -1.0f);

        return outgoingAudio.getMagnitude (0, comparedSamples) < roundingError * peak;
    }

    void readBothSides (const Join& join, int64 offset, int count)
    {
        readSegment (chapter, join.outgoing, join.outgoing.len + offset, outgoingAudio, 0, count);
        readSegment (chapter, join.incoming, offset, incomingAudio, 0, count);
    }

    /** Whether a segment's take has audio over a stretch that starts `offset` samples into the segment. */
    bool holdsAudio (const Segment& segment, int64 offset, int count) const noexcept
    {
        const auto* take = chapter.takeOf (segment);
        const auto first = segment.start + offset;
        return take != nullptr && take->reader != nullptr && first >= 0 && first + count <= take->length;
    }

    /** How far into a fade of `length` samples its sample `m` lies, from 0 to 1. */
    static float share (int m, int length) noexcept
    {
        return (static_cast<float> (m) + 0.5f) / static_cast<float> (length);
    }

    void mix (const Join& join, juce::Range<int64> whole, juce::Range<int64> part, Buffer& dest, int destStart)
    {
        const auto seamless = join.isSeamless();
        const auto throughTheCopies = ! seamless && takesOverlap (join);

        const auto count = static_cast<int> (part.getLength());
        readBothSides (join, part.getStart() - join.position, count);

        const auto* const* outgoing = outgoingAudio.getArrayOfReadPointers();
        const auto* const* incoming = incomingAudio.getArrayOfReadPointers();
        auto* const* mixed = dest.getArrayOfWritePointers();
        const auto skipped = static_cast<int> (part.getStart() - whole.getStart());
        const auto length = static_cast<int> (whole.getLength());
        const auto before = static_cast<int> (join.position - whole.getStart());

        // A half fades only through audio that its take really holds: a take that starts or ends at the join has
        // none there, and would fade to silence. What a master keeps before its range is a copy of what played there,
        // raw perhaps, so next to a master it stays unheard; what it holds after its range carries the master on. A
        // master that has faded into the raw take after it is done there.
        const auto beforeFades =
            throughTheCopies && ! join.betweenMasters() && holdsAudio (join.incoming, -before, before);
        const auto intoRawBefore = beforeFades && join.outgoing.mastered && ! join.incoming.mastered;
        const auto afterFades =
            throughTheCopies && ! intoRawBefore && holdsAudio (join.outgoing, join.outgoing.len, length - before);

        for (int i = 0; i < count; ++i)
        {
            const auto m = skipped + i;

            // Each side fades into the other's copy of what was there before, the outgoing before the join and the
            // incoming after it, so that the halves meet on that audio. Where a side is the copy, nothing changes;
            // a half that does not fade plays its own side.
            if (throughTheCopies)
            {
                const auto x = m < before ? (beforeFades ? share (m, before) : 0.0f)
                                          : (afterFades ? share (m - before, length - before) : 1.0f);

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

            for (int channel = 0; channel < dest.getNumChannels(); ++channel)
                mixed[channel][destStart + i] = outgoing[channel][i] * out + incoming[channel][i] * in;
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
    read (dest, destStart, n, pos, {});
}

void Chapter::read (Buffer& dest, int destStart, int n, int64 pos, std::span<const int64> plainCuts) const
{
    const std::scoped_lock hold (lock);
    dest.clear (destStart, n);

    JoinFader fader (*this, scratchA, scratchB, dest.getNumChannels());
    const auto [rest, restStart] = segmentsFrom (segments, pos - fader.reach());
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

        if (affecting.contains (position) && std::ranges::find (plainCuts, position) == plainCuts.end())
            fader.fade ({ rest[i - 1], rest[i], position }, filled, dest, destStart);
    }
}
} // namespace bv
