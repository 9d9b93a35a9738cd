#include "operations/Mastering.h"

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

/** Renders a range into a new take and answers the segment that plays its master, or one with no take. The take keeps
    the chapter's own audio on each side of the master for the joins' fades. It lays no segment, so the edit list and
    the history stay as they are. Measures the master when given somewhere to put the result.
*/
Segment renderMaster (Chapter& chapter, const juce::File& folder, const MasterSettings& settings, SampleRange range,
                      RenderWriter::Nouns nouns, AcxResult* measurement, juce::String& error, const Progress& progress)
{
    const auto audio = readerFor (chapter);
    const auto kept = withFadeRoom (audio, range);
    RenderWriter writer (chapter, folder, audio.channels, nouns);

    if (! writer.openedOk (error) || ! writer.writeChapter ({ kept.start, range.start }, error))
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
    if (! audio.forEachBlock ({ range.start, range.end + chain.latency() }, masterBlock)
        || ! writer.writeChapter ({ range.end, kept.end }, error))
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
