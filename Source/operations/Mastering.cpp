#include "operations/Mastering.h"

#include "dsp/Engine.h"
#include "dsp/RollOff.h"
#include "operations/Failure.h"
#include "operations/InputLevel.h"
#include "operations/Measurement.h"
#include "operations/RenderWriter.h"
#include "operations/RenderedTake.h"
#include "operations/SampleReader.h"
#include "platform/AudioReaders.h"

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

/** What a master's take holds just after its range, in place of a copy of what follows: the master carried on, so
    that a join there can later fade from mastered audio. Only raw audio is mastered for it, never a master again.
*/
struct CarriedOn
{
    int64 samples = 0;
    std::optional<Segment> ownTake; ///< The range's last segment, when the master carries on into its own take.
};

/** A join fades through the takes on either side of it. Raw audio after the range whose take starts right there has
    no audio before the join, so the fade has to run after it, from the master into the raw audio. So the master
    carries on into the raw audio that its own last take holds beyond the range, which runs on without a cut, and
    failing that into what follows when that is raw. Only raw audio is mastered for it, never a master again.
*/
CarriedOn carriedOn (const Chapter& chapter, SampleRange range, SampleRange kept)
{
    const std::scoped_lock hold (chapter.lock);
    const auto samples = std::min<int64> (chapter.longestFadeReachAfterJoin(), kept.end - range.end);
    const auto raw = [&] (const Segment& segment, int64 offset, int64 count)
    { return chapter.holding (segment, offset, count) == Chapter::Holding::raw; };
    int64 start = 0;

    for (std::size_t i = 0; i < chapter.segments.size() && samples > 0; start += chapter.segments[i++].len)
    {
        const auto& segment = chapter.segments[i];

        if (start + segment.len < range.end)
            continue;

        // The range ends inside this segment, or where it ends.
        if (start + segment.len > range.end)
            return raw (segment, range.end - start, 1) ? CarriedOn { samples, {} } : CarriedOn {};

        const auto* next = i + 1 < chapter.segments.size() ? &chapter.segments[i + 1] : nullptr;

        if (raw (segment, segment.len, samples))
            return { samples, segment };

        return next != nullptr && raw (*next, 0, 1) ? CarriedOn { samples, {} } : CarriedOn {};
    }

    return {};
}

/** The chapter up to `end`, and from there on the audio that a segment's take holds beyond that segment. */
SampleReader continuingInto (const SampleReader& audio, const Chapter& chapter, const Segment& last, int64 end)
{
    auto continued = audio;
    continued.read = [audio, &chapter, last, end] (juce::AudioBuffer<float>& dest, int64 position)
    {
        const auto count = dest.getNumSamples();
        const auto before = static_cast<int> (std::clamp<int64> (end - position, 0, count));

        if (before > 0)
        {
            juce::AudioBuffer<float> head (dest.getArrayOfWritePointers(), dest.getNumChannels(), before);
            audio.read (head, position);
        }

        const std::scoped_lock hold (chapter.lock);
        const auto beyond = last.start + last.len + std::max<int64> (position - end, 0);
        readSamples (*chapter.takeOf (last)->reader, dest, before, count - before, beyond);
        dest.applyGain (before, count - before, last.gain);
    };

    return continued;
}

/** Renders a range into a new take and answers the segment that plays its master, or one with no take. The take keeps
    the chapter's own audio on each side of the master for the joins' fades. It lays no segment, so the edit list and
    the history stay as they are. Measures the master when given somewhere to put the result.
*/
Segment renderMaster (Chapter& chapter, const juce::File& folder, const MasterSettings& settings, SampleRange range,
                      RenderWriter::Nouns nouns, AcxResult* measurement, juce::String& error, const Progress& progress)
{
    // The joins at the range's edges give way to the master's own, so their fades are neither mastered nor kept.
    const auto audio = readerFor (chapter, { range.start, range.end });
    const auto kept = withFadeRoom (audio, range);
    const auto carried = carriedOn (chapter, range, kept);
    const auto input = carried.ownTake ? continuingInto (audio, chapter, *carried.ownTake, range.end) : audio;
    RenderWriter writer (chapter, folder, audio.channels, nouns);

    if (! writer.openedOk (error) || ! writer.writeChapter (audio, { kept.start, range.start }, error))
        return {};

    MasteringChain chain (settings, audio, measureInputLevel (chapter, range.start, range.end), measurement != nullptr);
    auto stillToDrop = chain.latency();

    const auto masterBlock = [&] (juce::AudioBuffer<float>& block, double fractionDone)
    {
        chain.process (block);
        const auto dropped = std::min (stillToDrop, block.getNumSamples());
        stillToDrop -= dropped;

        return writer.write (block, dropped, block.getNumSamples() - dropped, error)
               && carryOn (progress, fractionDone, error);
    };

    // Reading on by the latency brings the end out of the chain, and shows its look-ahead what really comes next.
    const auto mastered = range.end + carried.samples;

    if (! input.forEachBlock ({ range.start, mastered + chain.latency() }, masterBlock)
        || ! writer.writeChapter (audio, { mastered, kept.end }, error))
        return {};

    if (measurement != nullptr)
        *measurement = resultOf (chain.monitor(), audio.rate);

    return { writer.addToChapter (error), range.start - kept.start, range.length(), true };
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
