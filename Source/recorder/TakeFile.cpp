#include "recorder/TakeFile.h"

#include "platform/WavWriter.h"

#include <cmath>
#include <tuple>

namespace bv
{
TakeFile::TakeFile (const juce::File& file, double rate, int channels)
    : output (file),
      samplesBetweenSyncs (std::llround (rate * secondsBetweenSyncs))
{
    if (! output.openedOk())
        return;

    encoder = createWavWriter (output.createStream(), rate, channels, WavEncoding::pcm24);

    // A disk that will not take even the header is better found out before the narrator has begun.
    if (encoder == nullptr || ! output.flush())
    {
        close();
        file.deleteFile();
    }
}

void TakeFile::write (const juce::AudioBuffer<float>& audio)
{
    encoder->writeFromFloatArrays (audio.getArrayOfReadPointers(), encoder->getNumChannels(), audio.getNumSamples());
    samplesSinceSync += audio.getNumSamples();

    if (samplesSinceSync >= samplesBetweenSyncs)
    {
        samplesSinceSync = 0;
        encoder->flush();
        output.sync();
    }
}

void TakeFile::close()
{
    encoder.reset();
    std::ignore = output.close();
}
} // namespace bv
