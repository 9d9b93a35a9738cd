#include "recorder/DeviceEdge.h"

#include "recorder/Rules.h"

#include <cstring>

namespace bv
{
namespace
{
constexpr int outputChannels = 2;
constexpr int shortestPreparedBlock = 16;

/** More output than this is never left waiting, so that clocks that disagree cost a click and not a growing delay. */
constexpr int longestBacklogInBlocks = 2;
} // namespace

DeviceEdge::DeviceEdge (double deviceRateToUse, double workRateToUse, int inputChannels, int blockSize)
    : deviceRate (deviceRateToUse),
      workRate (workRateToUse),
      longestSlice (std::max (blockSize, shortestPreparedBlock)),
      toWork (deviceRate, workRate, inputChannels, longestSlice),
      inWork (inputChannels, toWork.maxOutputFor (longestSlice)),
      outWork (outputChannels, inWork.getNumSamples()),
      toDevice (workRate, deviceRate, outputChannels, outWork.getNumSamples()),
      outDevice (outputChannels, toDevice.maxOutputFor (outWork.getNumSamples())),
      outFifo (outputChannels, longestBacklogInBlocks * longestSlice + outDevice.getNumSamples())
{
    // With fewer than two outputs a channel is converted that nobody has written.
    outWork.clear();
}

int DeviceEdge::convertInput (const float* const* in, int numIn, int start, int count) noexcept
{
    if (numIn == 0)
        return workSamplesFor (count, deviceRate, workRate, inputFraction);

    // The framework has no buffer over memory that is only read.
    const juce::AudioBuffer<float> source (const_cast<float* const*> (in), numIn, start, count);
    return toWork.push (source, 0, count, inWork);
}

void DeviceEdge::queueOutput (int workSamples) noexcept
{
    const auto converted = toDevice.push (outWork, 0, workSamples, outDevice);

    for (int channel = 0; channel < outputChannels; ++channel)
        outFifo.copyFrom (channel, outFifoFill, outDevice, channel, 0, converted);

    outFifoFill += converted;
}

void DeviceEdge::deliverOutput (float* const* out, int numOut, int start, int count) noexcept
{
    const auto ready = std::min (count, outFifoFill);

    for (int channel = 0; channel < numOut; ++channel)
    {
        std::copy_n (outFifo.getReadPointer (std::min (channel, outputChannels - 1)), ready, out[channel] + start);
        std::fill_n (out[channel] + start + ready, count - ready, 0.0f);
    }

    const auto left = std::min (outFifoFill - ready, longestBacklogInBlocks * longestSlice);

    for (int channel = 0; channel < outputChannels; ++channel)
    {
        auto* const queue = outFifo.getWritePointer (channel);
        std::memmove (queue, queue + outFifoFill - left, static_cast<std::size_t> (left) * sizeof (float));
    }

    outFifoFill = left;
}
} // namespace bv
