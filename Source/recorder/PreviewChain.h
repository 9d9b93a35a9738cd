#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

namespace strip
{
struct Params;
}

namespace bv
{
/** The mastering chain as it is heard on playback: the roll-off and the engine, run in place. With its latency taken
    off, its output is the rendered master's, bit for bit.

    The switches and settings are for the message thread, at any time: the audio thread takes them up at a block's
    start, without ever waiting. prepare(), warmUp() and process() are for one thread at a time.
*/
class PreviewChain
{
public:
    /** How much of what precedes the play position is worth passing to warmUp(). */
    static constexpr double warmUpSeconds = 30.0;

    PreviewChain();
    ~PreviewChain();

    /** Starts from a reset, unless it is on already. */
    void switchOn() noexcept;
    void switchOff() noexcept;
    bool isOn() const noexcept { return enabled; }

    void setParams (const strip::Params&);

    /** The corner is held to 20 to 200 Hz. */
    void setRollOff (bool on, double cornerHz);

    /** Starts the first leveler from a measurement of the chapter, now and after every reset or prepare(). */
    void seed (double levelDb, double floorDb);
    void clearSeed();

    /** Clears all history before the next block. */
    void requestReset() noexcept { resetPending = true; }

    /** How far the output lags the input, in samples, under the settings in force. 0 while off. Any thread. */
    int latency() const noexcept { return enabled ? engineLatency.load() : 0; }

    //==================================================================================================================
    /** Builds a fresh engine for one or two channels. The settings and the seed stay. */
    void prepare (double rate, int channels);
    bool isPreparedFor (double rate, int channels) const noexcept;

    /** Resets the chain and runs the audio before the play position through it, so that the first block heard sounds
        as it would in the middle of a master. It allocates, and uses a second thread for part of the chain.
    */
    void warmUp (const juce::AudioBuffer<float>& audio);

    /** Leaves the audio alone while off or unprepared. Channels beyond the prepared ones become copies of the first.
        It never allocates or waits.
    */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

private:
    struct Settings;
    struct Stages;

    template <typename Change>
    void changeSettings (Change&&);

    /** Takes up new settings and a pending reset. */
    void catchUp() noexcept;

    std::unique_ptr<Stages> stages;

    juce::SpinLock settingsLock;
    const std::unique_ptr<Settings> settings;
    std::atomic<bool> settingsChanged = false;

    std::atomic<bool> enabled = false;
    std::atomic<bool> resetPending = true;
    std::atomic<int> engineLatency = 0;

    JUCE_DECLARE_NON_COPYABLE (PreviewChain)
};
} // namespace bv
