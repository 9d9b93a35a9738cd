#include "operations/Mastering.h"

#include "chapter/SegmentWalk.h"
#include "dsp/Engine.h"
#include "dsp/RollOff.h"
#include "operations/Failure.h"
#include "operations/InputLevel.h"
#include "operations/Measurement.h"
#include "operations/RenderWriter.h"
#include "operations/RenderedTake.h"
#include "operations/SampleReader.h"

namespace bv
{
namespace
{
constexpr RenderWriter::Nouns masterNouns { "master", "master" };
constexpr RenderWriter::Nouns pickupNouns { "master", "pickup" };

/** The roll-off and the engine, ready for one run. */
class MasteringChain
{
public:
    MasteringChain (const MasterSettings& settings, const SampleReader& audio, const InputLevel& input, bool measure)
    {
        if (settings.rollOffOn)
            rollOff.emplace (audio.rate, settings.rollOffHz);

        engine->params = paramsFor (settings);
        engine->measure = measure;
        engine->prepare (audio.rate, audio.channels);

        // Without pauses to tell speech from, the level may be the room's, and starting from it would lift the room.
        if (input.dynamic)
            engine->seedLeveler (input.levelDb, input.floorDb);
    }

    void process (juce::AudioBuffer<float>& block) noexcept
    {
        if (rollOff)
            rollOff->process (block.getArrayOfWritePointers(), block.getNumChannels(), block.getNumSamples());

        engine->process (block.getArrayOfWritePointers(), block.getNumChannels(), block.getNumSamples());
    }

    int latency() const noexcept { return engine->latency(); }
    const strip::AcxMonitor& monitor() const noexcept { return engine->monitor; }

private:
    std::optional<RollOff> rollOff;
    const std::unique_ptr<strip::Engine> engine = std::make_unique<strip::Engine>();
};

/** How long a range master runs its chain over what plays before the range, so that at the range its stages have
    settled much as they have in a master of the whole chapter. Only the last Chapter::keptAroundSeconds of it are kept.
*/
constexpr double settlingSeconds = 6.0;

/** The chapter as it plays, except that each master outside a range gives way to the raw audio that it masters, where
    it records that. A master renders that around its range, fades included: so what it carries on past its range, and
    what leads into it, run on as the raw chapter did, and no master is mastered again.
*/
std::vector<Segment> rawAround (const Chapter& chapter, SampleRange range)
{
    const std::scoped_lock hold (chapter.lock);
    std::vector<Segment> list;
    int64 position = 0;

    for (const auto& segment : chapter.segments)
    {
        const auto outside = position + segment.len <= range.start || position >= range.end;
        const auto raw = outside ? chapter.rawBehind (segment, 0, segment.len) : std::nullopt;
        position += segment.len;

        if (raw && segment.mastered)
            list.insert (list.end(), raw->begin(), raw->end());
        else
            list.push_back (segment);
    }

    return list;
}

/** How far the raw audio around a range reaches: up to a master that records nothing, which is not mastered again. */
SampleRange rawReach (const std::vector<Segment>& raw, SampleRange range)
{
    SampleRange reach { 0, totalLength (raw) };
    int64 position = 0;

    for (const auto& segment : raw)
    {
        if (segment.mastered && position + segment.len <= range.start)
            reach.start = position + segment.len;
        else if (segment.mastered && position >= range.end)
            reach.end = std::min (reach.end, position);

        position += segment.len;
    }

    return reach;
}

/** What an edit list plays on one side of a position, with no join there: as it plays, cut off plainly. */
SampleReader sideOf (const Chapter& chapter, const std::vector<Segment>& list, int64 position, bool after)
{
    std::vector<Segment> side;
    const auto from = after ? position : 0, to = after ? totalLength (list) : position;
    forEachPartWithin (list, from, to, [&] (const Segment& part, int64) { side.push_back (part); });
    return readerFor (chapter, std::move (side));
}

/** An edit list as it plays, except that at each of these positions it is cut plainly: on each side of one, what
    plays there as though the list ended or began there.
*/
SampleReader cutPlainlyAt (const Chapter& chapter, const std::vector<Segment>& list, std::vector<int64> cuts)
{
    auto whole = readerFor (chapter, list);
    std::vector<std::pair<SampleRange, SampleReader>> pieces;
    cuts.insert (cuts.begin(), 0);
    cuts.push_back (whole.length);

    for (std::size_t i = 1; i < cuts.size(); ++i)
    {
        std::vector<Segment> piece;
        forEachPartWithin (list, cuts[i - 1], cuts[i], [&] (const Segment& part, int64) { piece.push_back (part); });
        pieces.emplace_back (SampleRange { cuts[i - 1], cuts[i] }, readerFor (chapter, std::move (piece)));
    }

    whole.read = [pieces] (juce::AudioBuffer<float>& dest, int64 position)
    {
        const auto count = dest.getNumSamples();
        dest.clear();

        for (const auto& [range, reader] : pieces)
        {
            const auto from = std::max (range.start, position), to = std::min (range.end, position + count);

            if (from < to)
            {
                juce::AudioBuffer<float> part (dest.getArrayOfWritePointers(), dest.getNumChannels(),
                                               static_cast<int> (from - position), static_cast<int> (to - from));
                reader.read (part, from - range.start);
            }
        }
    };

    return whole;
}

/** Renders a range into a new take and answers the segment that plays its master, or one with no take. The take holds
    the master on each side of the range too, for the joins' fades, and records the raw edit list that it masters.
    Beside a master that records nothing, it keeps a copy of that master instead, as it plays. It lays no segment, so
    the edit list and the history stay as they are. Measures the master when given somewhere to put the result.
*/
Segment renderMaster (Chapter& chapter, const juce::File& folder, const MasterSettings& settings, SampleRange range,
                      RenderWriter::Nouns nouns, AcxResult* measurement, juce::String& error, const Progress& progress)
{
    const auto raw = rawAround (chapter, range);
    const auto reach = rawReach (raw, range);

    // Where a copy is kept, the join stays where it is and fades through the copy: so the master begins there plainly.
    std::vector<int64> copiedEdges;

    for (const auto edge : { range.start, range.end })
        if (edge == reach.start || edge == reach.end)
            copiedEdges.push_back (edge);

    const auto audio = cutPlainlyAt (chapter, raw, copiedEdges);
    const auto kept = withFadeRoom (audio, range);
    const SampleRange own { std::max (kept.start, reach.start), std::min (kept.end, reach.end) };
    const auto settling =
        audio.clamp (std::max (own.start - audio.samplesIn (settlingSeconds), reach.start), own.start);
    RenderWriter writer (chapter, folder, audio.channels, nouns);

    if (! writer.openedOk (error)
        || ! writer.writeChapter (sideOf (chapter, raw, range.start, false), { kept.start, own.start }, error))
        return {};

    // The chain starts from the level of all that it runs over, as a master of the whole chapter would have it there.
    const auto input = measureInputLevel (audio, { settling.start, range.end });
    MasteringChain chain (settings, audio, input, measurement != nullptr);
    auto stillToDrop = chain.latency() + static_cast<int> (settling.length());

    const auto masterBlock = [&] (juce::AudioBuffer<float>& block, double fractionDone)
    {
        chain.process (block);
        const auto dropped = std::min (stillToDrop, block.getNumSamples());
        stillToDrop -= dropped;

        return writer.write (block, dropped, block.getNumSamples() - dropped, error)
               && carryOn (progress, fractionDone, error);
    };

    // Reading on by the latency brings the end out of the chain, and shows its look-ahead what really comes next.
    const SampleRange afterRange { own.end - range.end, kept.end - range.end };

    if (! audio.forEachBlock ({ settling.start, own.end + chain.latency() }, masterBlock)
        || ! writer.writeChapter (sideOf (chapter, raw, range.end, true), afterRange, error))
        return {};

    if (measurement != nullptr)
        *measurement = resultOf (chain.monitor(), audio.rate);

    std::vector<Segment> rendered;
    forEachPartWithin (raw, kept.start, kept.end, [&] (const Segment& part, int64) { rendered.push_back (part); });
    return { writer.addToChapter (error, std::move (rendered)), range.start - kept.start, range.length(), true };
}

bool layInMaster (Chapter& chapter, SampleRange range, const Segment& master)
{
    if (master.take >= 0)
        chapter.replaceRange (range.start, range.end, master.take, master.start, master.len, master.mastered);

    return master.take >= 0;
}
} // namespace

bool masterChapter (Chapter& chapter, const juce::File& folder, const MasterSettings& settings, AcxResult& result,
                    juce::String& error, const Progress& progress)
{
    const SampleRange whole { 0, chapter.length() };

    if (whole.length() < 1)
        return fail (error, "There is nothing to master yet.");

    const auto master = renderMaster (chapter, folder, settings, whole, masterNouns, &result, error, progress);
    return layInMaster (chapter, whole, master);
}

bool masterRange (Chapter& chapter, const juce::File& folder, const MasterSettings& settings, int64 from, int64 to,
                  juce::String& error, const Progress& progress)
{
    const auto range = readerFor (chapter).clamp (from, to);

    if (range.length() < 1)
        return fail (error, nothingSelectedSentence);

    const auto master = renderMaster (chapter, folder, settings, range, pickupNouns, nullptr, error, progress);
    return layInMaster (chapter, range, master);
}

bool masterRawWithin (Chapter& chapter, const juce::File& folder, const MasterSettings& settings, int64 from, int64 to,
                      juce::String& error, const Progress& progress)
{
    const auto runs = chapter.rawRunsWithin (from, to);

    if (runs.empty())
        return fail (error, "Everything in that selection has already been mastered.");

    const auto samplesIn = [] (SampleRange run) { return static_cast<double> (run.length()); };
    const auto total = std::transform_reduce (runs.begin(), runs.end(), 0.0, std::plus(), samplesIn);
    auto done = 0.0;

    const auto masterRun = [&] (SampleRange run)
    {
        const auto runProgress = [&] (double fraction)
        { return keepGoing (progress, (done + fraction * samplesIn (run)) / total); };

        const auto master = renderMaster (chapter, folder, settings, run, pickupNouns, nullptr, error, runProgress);
        done += samplesIn (run);

        // Opened any earlier, the gesture would cost an undo step and the redo stack even when nothing came of it.
        if (master.take >= 0)
            chapter.beginGesture();

        return layInMaster (chapter, run, master);
    };

    const auto allMastered = std::ranges::all_of (runs, masterRun);
    chapter.endGesture();
    return allMastered;
}
} // namespace bv
