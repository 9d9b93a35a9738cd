#pragma once

#include "dsp/StreamResampler.h"

#include <algorithm>

namespace bv
{
/** Where the device's rate meets the work rate: a converter each way, and the short queue that evens out the lengths of
    the converted output. For the audio thread; only the constructor allocates.
*/
class DeviceEdge
{
public:
    DeviceEdge (double deviceRate, double workRate, int inputChannels, int blockSize);

    /** Whether the two rates are the same, so that there is nothing to convert. */
    bool isDirect() const noexcept { return toWork.isIdentity(); }

    /** Runs a device block of any length through process (in, numIn, out, numOut, n), which works at the work rate and
        on at most two channels each way.
    */
    template <typename Process>
    void convertAround (const float* const* in, int numIn, float* const* out, int numOut, int n, Process&& process)
    {
        numIn = std::min (numIn, inWork.getNumChannels());

        for (int start = 0; start < n; start += longestSlice)
        {
            const auto count = std::min (n - start, longestSlice);

            if (const auto workSamples = convertInput (in, numIn, start, count); workSamples > 0)
            {
                process (inWork.getArrayOfReadPointers(), numIn, outWork.getArrayOfWritePointers(),
                         std::min (numOut, outWork.getNumChannels()), workSamples);
                queueOutput (workSamples);
            }

            deliverOutput (out, numOut, start, count);
        }
    }

private:
    int convertInput (const float* const* in, int numIn, int start, int count) noexcept;
    void queueOutput (int workSamples) noexcept;
    void deliverOutput (float* const* out, int numOut, int start, int count) noexcept;

    const double deviceRate, workRate;
    const int longestSlice;
    double inputFraction = 0.0;

    StreamResampler toWork;
    juce::AudioBuffer<float> inWork, outWork;

    StreamResampler toDevice;
    juce::AudioBuffer<float> outDevice, outFifo;
    int outFifoFill = 0;
};
} // namespace bv
