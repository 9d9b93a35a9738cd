/*
 * Carries settings from the owner to the audio thread and runs the audio through the roll-off and
 * then the engine. The owner edits one record under a spin lock and raises a flag; at the start of
 * a block catchUp() copies the record, applies it to the stages and then carries out any pending
 * reset. prepare() replaces the stages and raises both flags, so that new stages take up the
 * settings before they process anything.
 */
#include "recorder/PreviewChain.h"

#include "dsp/Engine.h"
#include "dsp/RollOff.h"

#include <algorithm>
#include <optional>

namespace bv
{
namespace
{
// prepare() and isPreparedFor() both pass their arguments through this and usableChannels(), so
// that a rate of 0 or a count of 5 still compares equal to what was built from it.
double usableRate (double rate) noexcept
{
    return rate > 0.0 ? rate : 44100.0;
}

int usableChannels (int channels) noexcept
{
    return std::clamp (channels, 1, 2);
}
} // namespace

/** All that the owner sets. It reaches the audio thread as one record. */
struct PreviewChain::Settings
{
    struct Seed
    {
        double levelDb = 0.0;
        double floorDb = 0.0;

        bool operator== (const Seed&) const = default;
    };

    strip::Params params;
    bool rollOffOn = false;
    double rollOffHz = 80.0;
    std::optional<Seed> seed;
};

/** All that the audio passes through. */
struct PreviewChain::Stages
{
    Stages (double rateToUse, int channelsToUse) : rate (rateToUse), channels (channelsToUse)
    {
        engine.prepare (rate, channels);
        engine.measure = false;
    }

    /** Disturbs only what has changed, since the narrator turns knobs while listening. */
    void apply (const Settings& wanted) noexcept
    {
        engine.params = wanted.params;
        engine.updateCoefficients();

        // New stages start with the roll-off off in `inForce`, so switching it on always prepares
        // the filter before run() uses it.
        if (wanted.rollOffOn != inForce.rollOffOn || wanted.rollOffHz != inForce.rollOffHz)
            rollOff.prepare (rate, wanted.rollOffHz);

        // Compares presence as well as values: setting the same seed again leaves the leveler
        // alone.
        if (wanted.seed != inForce.seed)
            wanted.seed ? engine.seedLeveler (wanted.seed->levelDb, wanted.seed->floorDb) : engine.clearLevelerSeed();

        inForce = wanted;
    }

    void reset() noexcept
    {
        rollOff.reset();
        engine.reset();
    }

    /** Answers how many of the channels it processed. */
    int run (float* const* data, int numChannels, int numSamples) noexcept
    {
        const auto used = std::min (channels, numChannels);

        if (inForce.rollOffOn)
            rollOff.process (data, used, numSamples);

        engine.process (data, used, numSamples);
        return used;
    }

    /** Leaves everything as run() would have, but throws the output away. */
    void settle (const juce::AudioBuffer<float>& audio)
    {
        // The audio is const, so the roll-off cannot run on it in place as in run(). The engine
        // receives it as a prelude instead, and an empty prelude stands for no roll-off.
        const auto filter = [this] (float* const* data, int numChannels, int numSamples)
        { rollOff.process (data, numChannels, numSamples); };

        engine.settle (
            { audio.getArrayOfReadPointers(), static_cast<std::size_t> (std::min (channels, audio.getNumChannels())) },
            static_cast<std::size_t> (audio.getNumSamples()),
            inForce.rollOffOn ? strip::Engine::Prelude (filter) : strip::Engine::Prelude {});
    }

    const double rate;
    const int channels;
    Settings inForce;
    RollOff rollOff;
    strip::Engine engine;
};

PreviewChain::PreviewChain() : settings (std::make_unique<Settings>()) { }

// Defined here because the unique pointers need the complete Settings and Stages to delete them.
PreviewChain::~PreviewChain() = default;

void PreviewChain::switchOn() noexcept
{
    if (enabled)
        return;

    // Both steps precede `enabled`, so that an audio thread which sees the chain on also finds the
    // reset pending, and latency() does not report a figure from the last time it was on.
    engineLatency = 0;
    requestReset();
    enabled = true;
}

void PreviewChain::switchOff() noexcept
{
    enabled = false;
}

template <typename Change>
void PreviewChain::changeSettings (Change&& change)
{
    const juce::SpinLock::ScopedLockType hold (settingsLock);
    change (*settings);
    // Raised while the lock is held, as catchUp() lowers it under the same lock. Otherwise a
    // change could be written and its flag cleared without the change being copied.
    settingsChanged = true;
}

void PreviewChain::setParams (const strip::Params& params)
{
    changeSettings ([&] (Settings& wanted) { wanted.params = params; });
}

void PreviewChain::setRollOff (bool on, double cornerHz)
{
    changeSettings (
        [&] (Settings& wanted)
        {
            wanted.rollOffOn = on;
            wanted.rollOffHz = cornerHz;
        });
}

void PreviewChain::seed (double levelDb, double floorDb)
{
    changeSettings ([&] (Settings& wanted) { wanted.seed = Settings::Seed { levelDb, floorDb }; });
}

void PreviewChain::clearSeed()
{
    changeSettings ([] (Settings& wanted) { wanted.seed.reset(); });
}

void PreviewChain::prepare (double rate, int channels)
{
    stages = std::make_unique<Stages> (usableRate (rate), usableChannels (channels));
    settingsChanged = true;
    engineLatency = 0;
    requestReset();
}

bool PreviewChain::isPreparedFor (double rate, int channels) const noexcept
{
    return stages != nullptr && stages->rate == usableRate (rate) && stages->channels == usableChannels (channels);
}

void PreviewChain::warmUp (const juce::AudioBuffer<float>& audio)
{
    if (stages == nullptr || audio.getNumSamples() == 0 || audio.getNumChannels() == 0)
        return;

    // The reset is requested and carried out here at once, with the newest settings, so that none
    // is left pending to wipe the settled history at the next block.
    requestReset();
    catchUp();
    stages->settle (audio);
}

void PreviewChain::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (stages == nullptr || numSamples <= 0 || numChannels <= 0 || ! enabled)
        return;

    catchUp();

    // Starts at the first channel that the stages did not process. Stages for one channel given a
    // stereo buffer answer 1, so channel 1 becomes a copy of channel 0.
    for (auto channel = stages->run (channels, numChannels, numSamples); channel < numChannels; ++channel)
        std::copy_n (channels[0], numSamples, channels[channel]);
}

void PreviewChain::catchUp() noexcept
{
    // When the owner is just writing the settings, they wait for a later block.
    if (settingsChanged && settingsLock.tryEnter())
    {
        // Copied under the lock but applied after it is released, so that the owner is not kept
        // spinning while coefficients are worked out.
        const auto wanted = *settings;
        settingsChanged = false;
        settingsLock.exit();
        stages->apply (wanted);
    }

    // The exchange takes the request and clears it in one step: a request that arrives during the
    // reset stays pending for the next block.
    if (resetPending.exchange (false))
        stages->reset();

    engineLatency = stages->engine.latency();
}
} // namespace bv
