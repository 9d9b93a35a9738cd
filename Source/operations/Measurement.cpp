/*
 * Runs a chapter's audio as it plays through one monitor, block by block, and copies the figures
 * that the monitor has gathered into a result. Mastering feeds a monitor of its own and shares
 * only that last step.
 */
#include "operations/Measurement.h"

#include "dsp/AcxMonitor.h"
#include "operations/SampleReader.h"

namespace bv
{
AcxResult measureChapter (const Chapter& chapter, const Progress& progress)
{
    const auto audio = readerFor (chapter);

    if (audio.length == 0)
        return {};

    strip::AcxMonitor monitor;
    monitor.prepare (audio.rate);

    audio.forEachBlock (audio.whole(),
                        [&] (const juce::AudioBuffer<float>& block, double fractionDone)
                        {
                            monitor.process (block.getArrayOfReadPointers(), audio.channels, block.getNumSamples());
                            return keepGoing (progress, fractionDone);
                        });

    // The monitor works at the chapter's own rate, but the result states the export's.
    return resultOf (monitor, acx::sampleRate);
}

AcxResult resultOf (const strip::AcxMonitor& monitor, double sampleRate)
{
    return { .rmsDb = monitor.rmsDb(),
             .peakDb = monitor.peakDb(),
             .floorDb = monitor.floorDb(),
             .seconds = monitor.seconds(),
             .sampleRate = sampleRate };
}
} // namespace bv
