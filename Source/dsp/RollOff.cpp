#include "dsp/RollOff.h"

#include <algorithm>
#include <span>

namespace bv
{
namespace
{
void filterInPlace (strip::Biquad& filter, std::span<float> samples) noexcept
{
    // So that digital silence comes out as digital silence again, once the filter has rung out.
    constexpr double negligibleState = 1.0e-25;

    for (auto& sample : samples)
    {
        sample = static_cast<float> (filter.process (sample));

        for (auto* state : { &filter.z1, &filter.z2 })
            if (std::abs (*state) <= negligibleState) [[unlikely]]
                *state = 0.0;
    }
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
