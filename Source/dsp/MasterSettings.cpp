/*
 * Translates the narrator's settings into the engine's parameters, with the gate's mode, ratio and
 * times fixed here.
 */
#include "dsp/MasterSettings.h"

#include <algorithm>
#include <array>

namespace bv
{
double ratioFor (int amount) noexcept
{
    static constexpr std::array ratios { 1.5, 2.0, 3.0, 4.0 };
    // Clamped as an int, before the cast could turn a negative amount into a huge index: -2 gives
    // 1.5 and 9 gives 4.0.
    return ratios[static_cast<std::size_t> (std::clamp (amount, 0, static_cast<int> (ratios.size()) - 1))];
}

strip::Params paramsFor (const MasterSettings& settings) noexcept
{
    // The names must keep the order in which strip::Params declares them. Fields left out keep
    // their defaults, so `target` moves volumeTarget but not levelerTarget.
    return { .declickOn = settings.declickOn,
             .declickAmt = settings.declickAmt,
             .denoiseOn = settings.denoiseOn,
             .denoiseDb = settings.denoiseDb,
             .compOn = settings.compOn,
             .compRatio = ratioFor (settings.compAmount),
             .gateOn = settings.gateOn,
             .gateMode = 1,
             .gateThreshold = settings.gateLevel,
             .gateRatio = 2.0,
             .gateDepthDb = settings.gateAmount,
             .gateAttackMs = 1.0,
             .gateHoldMs = 0.0,
             .gateReleaseMs = 300.0,
             .deessOn = settings.deessOn,
             .deessHz = settings.deessHz,
             .deessAmt = settings.deessAmt,
             .limiterOn = settings.limiterOn,
             .ceiling = settings.ceiling,
             .volumeOn = settings.volumeOn,
             .volumeTarget = settings.target };
}
} // namespace bv
