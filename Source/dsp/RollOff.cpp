#include "dsp/RollOff.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace bv
{
namespace
{
void filterInPlace (strip::Biquad& filter, std::span<float> samples) noexcept
{
    // In digital silence the state would decay into denormal numbers, which are slow. Cut off like this, it may idle
    // a little above the limit instead, so silence does not come out as exact zeros.
    const auto isNegligible = [] (double state) { return std::abs (state) <= 1.0e-25; };
    auto running = filter;

    for (auto& sample : samples)
    {
        sample = static_cast<float> (running.process (sample));

        // As a branch that is hardly ever taken, this stays out of the chain of operations from sample to sample.
        if (isNegligible (running.z1) || isNegligible (running.z2)) [[unlikely]]
        {
            running.z1 = isNegligible (running.z1) ? 0.0 : running.z1;
            running.z2 = isNegligible (running.z2) ? 0.0 : running.z2;
        }
    }

    filter = running;
}
} // namespace

void RollOff::prepare (double sampleRate, double cornerHz) noexcept
{
    filters.fill ({ strip::Biquad::highPass (sampleRate > 0.0 ? sampleRate : 44100.0,
                                             std::clamp (cornerHz, lowestCornerHz, highestCornerHz)) });
}

void RollOff::reset() noexcept
{
    for (auto& filter : filters)
        filter.reset();
}

void RollOff::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels <= 0 || numSamples <= 0)
        return;

    for (std::size_t c = 0; c < std::min (static_cast<std::size_t> (numChannels), filters.size()); ++c)
        if (channels[c] != nullptr)
            filterInPlace (filters[c], { channels[c], static_cast<std::size_t> (numSamples) });
}
} // namespace bv
