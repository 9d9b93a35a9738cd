/*
 * Writes a chapter, or a range of one, to an audio file by way of ExportFile, which takes the
 * target's place in the last step. exportChapter() sends head pad, kept audio and tail pad through
 * one Delivery, which folds, resamples, measures and writes block by block, and then measures the
 * finished file. exportRange() writes its blocks as they are, at the chapter's own rate and
 * channel count, without measuring. In both, the first step that returns false ends the export
 * before replaceTarget() is reached.
 */
#include "operations/Export.h"

#include "dsp/AcxMonitor.h"
#include "dsp/StreamResampler.h"
#include "operations/ExportEnds.h"
#include "operations/ExportFile.h"
#include "operations/Failure.h"
#include "operations/Measurement.h"
#include "operations/Mp3Writer.h"
#include "operations/SampleReader.h"

namespace bv
{
namespace
{
ExportFile::EncoderFactory wavEncoder (double rate, int channels, WavEncoding encoding)
{
    // The settings are captured by copy, since the callable runs after this function has returned.
    return [=] (auto stream, juce::String&) { return createWavWriter (std::move (stream), rate, channels, encoding); };
}

ExportFile::EncoderFactory encoderFor (const ExportSettings& settings, double rate, int channels)
{
    if (! settings.isMp3())
        return wavEncoder (rate, channels,
                           settings.format == ExportSettings::wavFloat ? WavEncoding::float32 : WavEncoding::pcm24);

    // An MP3 format other than the two named here gets 192.
    const auto kbps = settings.format == ExportSettings::mp3At320   ? 320
                      : settings.format == ExportSettings::mp3At256 ? 256
                                                                    : 192;

    return [=] (auto stream, juce::String& refusal)
    { return Mp3Writer::create (std::move (stream), rate, channels, kbps, refusal); };
}

/** Takes audio as the chapter has it to the file: folded to mono if need be, converted, measured and written. */
class Delivery
{
public:
    // The order in which the members are declared matters: `converter` reads `channels`, and
    // `converted` is sized by asking `converter`.
    Delivery (ExportFile& destination, double chapterRate, double exportRate, int exportChannels)
        : file (destination),
          channels (exportChannels),
          converter (chapterRate, exportRate, channels, blockSamples),
          converted (channels, converter.maxOutputFor (blockSamples))
    {
        monitor.prepare (exportRate);
    }

    /** May overwrite the audio. */
    bool append (juce::AudioBuffer<float>& audio, juce::String& error)
    {
        if (audio.getNumChannels() > channels)
            foldIntoFirstChannel (audio);

        // `converted` has room for what blockSamples of input can turn into, so longer audio goes
        // through in slices.
        for (int start = 0; start < audio.getNumSamples(); start += blockSamples)
        {
            const auto count = std::min (blockSamples, audio.getNumSamples() - start);

            if (! writeConverted (converter.push (audio, start, count, converted), error))
                return false;
        }

        return true;
    }

    /** Writes what is still inside the converter. */
    bool finish (juce::String& error) { return writeConverted (converter.finish (converted), error); }

    AcxResult measurement() const { return resultOf (monitor, converter.resampler.outRate); }

private:
    static constexpr int blockSamples = SampleReader::defaultBlockSamples;

    static void foldIntoFirstChannel (juce::AudioBuffer<float>& stereo)
    {
        // The sum may pass full scale before it is halved, which floats can hold: 0.9 and 0.7 give
        // 1.6, then 0.8.
        stereo.addFrom (0, 0, stereo, 1, 0, stereo.getNumSamples());
        stereo.applyGain (0, 0, stereo.getNumSamples(), 0.5f);
    }

    bool writeConverted (int count, juce::String& error)
    {
        // The monitor was prepared for the export rate, so it has to be given converted audio, the
        // same samples that the file gets.
        monitor.process (converted.getArrayOfReadPointers(), channels, count);
        return file.write (converted, count, error);
    }

    ExportFile& file;
    const int channels;
    StreamResampler converter;
    juce::AudioBuffer<float> converted;
    strip::AcxMonitor monitor;
};
} // namespace

bool exportChapter (const Chapter& chapter, const juce::File& target, const ExportSettings& settings, AcxResult& result,
                    juce::String& error, const Progress& progress)
{
    const auto audio = readerFor (chapter);

    if (audio.length < 1)
        return fail (error, "There is nothing to export yet.");

    // A rate of zero or less stands for the ACX rate of 44100 Hz.
    const auto rate = settings.exportRate > 0.0 ? settings.exportRate : acx::sampleRate;
    const auto channels = settings.mono ? 1 : audio.channels;
    ExportFile file (chapter, target, encoderFor (settings, rate, channels), "The disk stopped accepting the file.");

    if (! file.openedOk (error))
        return false;

    auto ends = planEnds (chapter, settings.head, settings.tail);
    Delivery delivery (file, audio.rate, rate, channels);

    const auto deliverBlock = [&] (juce::AudioBuffer<float>& block, double fractionDone)
    { return delivery.append (block, error) && carryOn (progress, fractionDone, error); };

    // This is the order of the audio in the file. One converter runs across both joins, and what
    // it still holds has to be written before the measurement is read.
    if (! (delivery.append (ends.headPad, error) && audio.forEachBlock (ends.kept, deliverBlock)
           && delivery.append (ends.tailPad, error) && delivery.finish (error)))
        return false;

    // These are the levels before encoding. They stay in `result` if a later step fails, and on
    // success `measured` replaces them.
    result = delivery.measurement();

    if (! file.finish (error))
        return false;

    // The pads are at the chapter's rate, not the export's, so that is the rate that turns them
    // into seconds: 22050 samples at 44100 Hz make 0.5 s, whatever rate the file has.
    const Padding padding { ends.headPad.getNumSamples() / audio.rate, ends.tailPad.getNumSamples() / audio.rate };
    auto measured = result;

    // An encoder moves the levels a little, and the file is what gets judged on upload. It is measured before it
    // takes the target's place, since the export has then succeeded and should be over.
    if (settings.isMp3())
        measureFile (file.finished(), measured, padding);
    else
        measureHeadAndTail (file.finished(), measured, padding);

    if (! file.replaceTarget (error))
        return false;

    result = measured;
    return true;
}

bool exportRange (const Chapter& chapter, int64 from, int64 to, const juce::File& target, juce::String& error,
                  const Progress& progress, WavEncoding encoding)
{
    const auto audio = readerFor (chapter);
    const auto range = audio.clamp (from, to);

    if (range.length() == 0)
        return fail (error, "Select the part you want before exporting it.");

    ExportFile file (chapter, target, wavEncoder (audio.rate, audio.channels, encoding),
                     "Ran out of room while writing " + target.getFileName() + ".");

    const auto writeBlock = [&] (const juce::AudioBuffer<float>& block, double fractionDone)
    { return file.write (block, block.getNumSamples(), error) && carryOn (progress, fractionDone, error); };

    // Each step runs only if the one before it succeeded, so the target is replaced only after the
    // whole range is written and the file finished.
    return file.openedOk (error) && audio.forEachBlock (range, writeBlock) && file.finish (error)
           && file.replaceTarget (error);
}
} // namespace bv
