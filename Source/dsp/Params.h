#pragma once

namespace strip
{
/** Every setting of the Brevlin chain, in the order of its stages. Levels and gains are in dB. */
struct Params
{
    bool declickOn = true;
    double declickAmt = 6.0;      ///< 1 repairs only the plainest clicks, 10 the faintest.
    double declickQuietDb = 18.0; ///< Clicks are repaired only in passages this far below the voice's usual level.

    bool denoiseOn = true;
    double denoiseDb = 12.0;   ///< The largest reduction. Zero or less means none.
    double denoiseSnrDb = 0.0; ///< Moves the signal-to-noise ratios between which the reduction fades out.

    double inputGainDb = 0.0;

    bool levelerOn = true;
    double levelerTarget = -20.5; ///< RMS, for the first leveler and the one after the compressor.
    double levelerSeconds = 30.0;
    double levelerMaxDb = 24.0; ///< The largest correction of all three levelers, either way.

    bool compOn = true;
    double compThreshold = -20.4;
    double compRatio = 2.0;
    double compKneeDb = 14.7;  ///< Zero or less is a hard knee.
    double compFallMs = 12.0;  ///< The time constant while the gain falls.
    double compRiseMs = 3.0;   ///< The time constant while it rises.
    double makeupDb = 0.0;     ///< Applied only while the compressor is on.
    bool postLevelerOn = true; ///< Runs only while the compressor is on.

    bool gateOn = true;
    int gateMode = 0; ///< 1 is a gate with straight ramps, any other value a smoothed expander.
    double gateThreshold = -38.0;
    double gateRatio = 6.0;
    double gateDepthDb = 10.0;
    double gateAttackMs = 10.0;
    double gateHoldMs = 50.0;
    double gateReleaseMs = 100.0;

    bool deessOn = false;
    double deessHz = 6000.0;
    double deessAmt = 6.0;  ///< The largest reduction.
    bool deessSolo = false; ///< Lets only the band through that the de-esser listens to, whether it is on or not.

    bool limiterOn = true;
    double ceiling = -3.5;
    double limiterHoldMs = 10.0;
    double limiterReleaseMs = 20.0;

    double outputGainDb = 0.0; ///< Comes after the limiter, and so moves the ceiling too.

    bool volumeOn = false;
    double volumeTarget = -20.5; ///< RMS, for the leveler in front of the limiter.
    double volumeSeconds = 10.0;

    bool raw = false; ///< Gives out the untouched input, delayed so that it lines up with the processed audio.

    bool operator== (const Params&) const = default;
};
} // namespace strip
