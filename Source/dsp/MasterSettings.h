#pragma once

#include "dsp/Params.h"

namespace bv
{
/** The mastering chain's switches and values as the narrator sets them. Levels are in dB. */
struct MasterSettings
{
    bool rollOffOn = false;
    double rollOffHz = 80.0;
    bool declickOn = true;
    double declickAmt = 6.0;
    bool denoiseOn = true;
    double denoiseDb = 12.0;
    bool compOn = true;
    int compAmount = 1; ///< 0 to 3: see ratioFor().
    bool deessOn = false;
    double deessHz = 6000.0;
    double deessAmt = 6.0;
    bool gateOn = true;
    double gateLevel = -20.0;
    double gateAmount = 10.0;
    bool volumeOn = true;
    double target = -20.5;
    bool limiterOn = true;
    double ceiling = -3.5;

    bool operator== (const MasterSettings&) const = default;
};

/** The compressor's ratio for an amount from 0 (gentle) to 3 (heavy). Other amounts count as the nearest of these. */
double ratioFor (int amount) noexcept;

/** What the engine runs for these settings, in a master and in the live preview alike. The roll-off is not part of the
    engine: see RollOff.
*/
strip::Params paramsFor (const MasterSettings&) noexcept;
} // namespace bv
