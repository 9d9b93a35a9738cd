#include "operations/Mp3Writer.h"

#include <lame/lame.h>

namespace bv
{
namespace
{
bool configure (lame_t encoder, double rate, int channels, int kbps)
{
    constexpr int nearlyBestQuality = 2;
    const auto wholeRate = static_cast<int> (std::lround (rate));

    // Left unchecked, a rate that MP3 does not have would be replaced in silence by one that it has.
    if (lame_set_in_samplerate (encoder, wholeRate) < 0 || lame_set_out_samplerate (encoder, wholeRate) < 0)
        return false;

    lame_set_num_channels (encoder, channels);
    lame_set_mode (encoder, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR (encoder, vbr_off);
    lame_set_brate (encoder, kbps);
    lame_set_quality (encoder, nearlyBestQuality);
    lame_set_bWriteVbrTag (encoder, 1);
    return lame_init_params (encoder) >= 0;
}
} // namespace

std::unique_ptr<Mp3Writer> Mp3Writer::create (std::unique_ptr<juce::OutputStream> stream, double rate, int channels,
                                              int kbps, juce::String& error)
{
    Encoder encoder (lame_init(), lame_close);
    channels = std::clamp (channels, 1, 2);

    if (encoder == nullptr)
    {
        error = "The mp3 encoder would not start.";
        return nullptr;
    }

    if (! configure (encoder.get(), rate, channels, kbps))
    {
        error = juce::String::formatted ("The mp3 encoder would not accept %d kbps at %.1f kHz.", kbps, rate / 1000.0);
        return nullptr;
    }

    return std::unique_ptr<Mp3Writer> (new Mp3Writer (std::move (stream), rate, channels, std::move (encoder)));
}

Mp3Writer::Mp3Writer (std::unique_ptr<juce::OutputStream> stream, double rate, int channels, Encoder configured)
    : AudioFormatWriter (stream.release(), "MP3", rate, static_cast<unsigned int> (channels), 16),
      encoder (std::move (configured)),
      startPosition (output->getPosition())
{
    usesFloatingPointData = true;
}

Mp3Writer::~Mp3Writer()
{
    flush();
}

bool Mp3Writer::write (const int** samples, int numSamples)
{
    if (flushResult.has_value())
        return false;

    if (samples == nullptr || numSamples <= 0)
        return true;

    // LAME aborts the program on audio too loud to fit a frame. A player clips long before this.
    constexpr auto loudestSample = 4.0f;
    clipped.setSize (getNumChannels(), numSamples, false, false, true);

    for (int channel = 0; channel < getNumChannels(); ++channel)
        juce::FloatVectorOperations::clip (clipped.getWritePointer (channel),
                                           reinterpret_cast<const float*> (samples[channel]), -loudestSample,
                                           loudestSample, numSamples);

    const auto* left = clipped.getReadPointer (0);
    const auto* right = clipped.getReadPointer (getNumChannels() - 1);

    makeRoomFor (numSamples);
    return writeEncoded (lame_encode_buffer_ieee_float (encoder.get(), left, right, numSamples, encoded.data(),
                                                        static_cast<int> (encoded.size())));
}

bool Mp3Writer::flush()
{
    if (! flushResult.has_value())
    {
        makeRoomFor (0);
        const auto numBytes = lame_encode_flush (encoder.get(), encoded.data(), static_cast<int> (encoded.size()));
        flushResult = writeEncoded (numBytes) && writeTagFrame();
        output->flush();
    }

    return *flushResult;
}

void Mp3Writer::makeRoomFor (int numSamples)
{
    // The worst case that LAME documents. The constant part also holds the last frames, or the tag frame.
    const auto worstCaseBytes = static_cast<std::size_t> (numSamples * 1.25) + 7200;
    encoded.resize (std::max (encoded.size(), worstCaseBytes));
}

bool Mp3Writer::writeEncoded (int numBytes)
{
    return numBytes == 0 || (numBytes > 0 && output->write (encoded.data(), static_cast<std::size_t> (numBytes)));
}

/** The tag tells a player the exact length. It is known only now, and goes over the blank frame kept for it. */
bool Mp3Writer::writeTagFrame()
{
    const auto numBytes = lame_get_lametag_frame (encoder.get(), encoded.data(), encoded.size());
    const auto endPosition = output->getPosition();

    return numBytes <= encoded.size() && output->setPosition (startPosition)
           && writeEncoded (static_cast<int> (numBytes)) && output->setPosition (endPosition);
}
} // namespace bv
