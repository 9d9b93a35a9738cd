/*
 * Measures the mastering chain by stage and as a whole, on synthetic narration. The stage
 * benchmarks go through timePerSample, which gives each pass its own copy of the audio. The
 * targets compare whole-chain runs with a budget or with each other, mostly through
 * chainNanosecondsPerFrame, which builds a new engine for each run. The last benchmark looks
 * instead for the single dearest block in live playing.
 */
#include "benchmarks/support/Target.h"
#include "dsp/Engine.h"
#include "dsp/MasterSettings.h"
#include "dsp/RollOff.h"
#include "tests/dsp/Signals.h"

#include <chrono>

namespace strip::test
{
namespace
{
const Signal& testNarration()
{
    // Made at the first call and shared from then on. Processing writes over its input, so callers
    // work on copies.
    static const auto signal = narration (30.0);
    return signal;
}

Params everyStageOn()
{
    return bv::paramsFor ({ .deessOn = true });
}

/** Times `work` on fresh copies of the narration, and reports the time that a sample takes. */
template <typename Work>
void timePerSample (benchmark::State& state, Work work)
{
    for (auto _ : state)
    {
        auto signal = testNarration();
        work (signal.data(), signal.size());
        benchmark::DoNotOptimize (signal.data());
    }

    // The rate multiplies the samples by the iterations and divides by the time; inverting it
    // gives time per sample. A million samples at 10 ms a pass come to 10 ns.
    state.counters["per sample"] = { static_cast<double> (testNarration().size()),
                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert };
}

template <typename Stage>
void stage (benchmark::State& state)
{
    Stage subject;

    // Some stages are prepared with the rate alone and others also need a channel count; the
    // compiler picks the call that exists.
    if constexpr (requires { subject.prepare (rate); })
        subject.prepare (rate);
    else
        subject.prepare (rate, 1);

    // The empty Params only asks whether configure exists and is not evaluated. A stage without it
    // runs as prepared.
    if constexpr (requires { subject.configure (Params {}); })
        subject.configure (everyStageOn());

    // The stage is prepared once, so its state carries over from one pass to the next.
    timePerSample (state, [&] (float* samples, std::size_t length) { runStage (subject, { &samples, 1 }, length); });
}

void rollOff (benchmark::State& state)
{
    bv::RollOff subject;
    timePerSample (state, [&] (float* samples, std::size_t length)
                   { subject.process (&samples, 1, static_cast<int> (length)); });
}

void runChain (const Params& params, std::span<float* const> channels, std::size_t length)
{
    // Building and preparing the engine are part of what callers time.
    Engine engine;
    engine.params = params;
    engine.prepare (rate, static_cast<int> (channels.size()));
    engine.process (channels.data(), static_cast<int> (channels.size()), static_cast<int> (length));
}

double chainNanosecondsPerFrame (const Params& params, const Signal& signal, std::size_t numChannels)
{
    const auto seconds = bv::bench::cpuSecondsOf (
        [&]
        {
            // Both channels are copied even for a mono run, so that mono and stereo bear the same
            // copying cost.
            auto left = signal, right = signal;
            const std::array channels { left.data(), right.data() };
            runChain (params, std::span (channels).first (numChannels), signal.size());
        },
        9);

    // A frame is one sample on every channel, so the stereo figure covers two samples. A run of
    // 0.11 s over a million frames gives 110 ns.
    return seconds * 1.0e9 / static_cast<double> (signal.size());
}

bv::bench::Targets masteringChain()
{
    constexpr double budgetNanoseconds = 110.0;
    const auto mono = chainNanosecondsPerFrame (bv::paramsFor ({}), testNarration(), 1);
    const auto stereo = chainNanosecondsPerFrame (bv::paramsFor ({}), testNarration(), 2);

    // A mono cost of 100 ns would allow stereo 190 ns.
    return { { "The default chain, a sample / its budget", "ns", mono, budgetNanoseconds },
             { "The chain in stereo / in mono", "ns", stereo, mono, 1.9 } };
}

// The 4 s of speech and 26 s of silence add up to the 30 s of testNarration. A decaying filter can
// reach denormal numbers, which many processors handle slowly, and this is where that would show.
bv::bench::Target silenceAgainstSpeech()
{
    // The speech leaves every filter and smoother something to decay from.
    const auto fallingSilent = joined ({ narration (4.0), silence (26.0) });

    return { "The chain on digital silence / on speech", "ns",
             chainNanosecondsPerFrame (everyStageOn(), fallingSilent, 1),
             chainNanosecondsPerFrame (everyStageOn(), testNarration(), 1) };
}

/** Settling runs the front stages on a second thread: it should save time by the clock without costing much more
    processor time than processing the same audio.
*/
bv::bench::Targets settlingAgainstProcessing()
{
    constexpr int tries = 5;

    // Both start from a fresh engine and a fresh copy of the audio, as the preview's warm-up does.
    const auto run = [] (bool settling)
    {
        auto signal = testNarration();
        auto* const channel = signal.data();
        Engine engine;
        engine.params = everyStageOn();
        engine.measure = false;
        engine.prepare (rate, 1);

        if (settling)
            engine.settle ({ &channel, 1 }, signal.size());
        else
            engine.process (&channel, 1, static_cast<int> (signal.size()));
    };

    // Starting from the largest value lets the first try replace it.
    auto settlingWall = std::numeric_limits<double>::max(), processingWall = settlingWall;

    for (int i = 0; i < tries; ++i)
    {
        // The two kinds take turns, so that a slow spell of the machine is likelier to touch both.
        settlingWall = std::min (settlingWall, bv::bench::wallSecondsOf ([&] { run (true); }));
        processingWall = std::min (processingWall, bv::bench::wallSecondsOf ([&] { run (false); }));
    }

    // Processor time may reach 1.3 times that of processing. The time by the clock carries no
    // limit.
    return { { "Settling the chain on 30 s, processor time / processing it", "ms",
               1000.0 * bv::bench::cpuSecondsOf ([&] { run (true); }, tries),
               1000.0 * bv::bench::cpuSecondsOf ([&] { run (false); }, tries), 1.3 },
             { "Settling the chain on 30 s, by the clock / processing it", "ms", 1000.0 * settlingWall,
               1000.0 * processingWall, std::nullopt } };
}

/** The costliest block is one that completes a denoise frame and repairs a click. Each block counts with the least
    that it took in several runs, which leaves out the times when the thread was interrupted.
*/
void costliestLiveBlock (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t blockSize = 256;
    // The division drops an unfinished last block, so the loop below stays within the signal.
    std::vector<Clock::duration> costs (testNarration().size() / blockSize, Clock::duration::max());

    for (auto _ : state)
    {
        auto left = testNarration(), right = left;
        Engine engine;
        engine.params = everyStageOn();
        engine.prepare (rate, 2);

        // A fresh engine gets the same audio in each run, so index i stands for the same work
        // every time and its minimum is meaningful. The copying and preparing above fall outside
        // the clock.
        for (std::size_t i = 0; i < costs.size(); ++i)
        {
            const std::array channels { &left[i * blockSize], &right[i * blockSize] };
            const auto start = Clock::now();
            engine.process (channels.data(), 2, blockSize);
            costs[i] = std::min (costs[i], Clock::now() - start);
        }
    }

    // A block lasts blockSize / rate seconds. At 48 kHz that is 5.33 ms, so a worst block of 0.533
    // ms would count as 10%.
    state.counters["% of the block's time"] =
        100.0 * std::chrono::duration<double> (std::ranges::max (costs)).count() * rate / blockSize;
}

BENCHMARK (rollOff)->Unit (benchmark::kMillisecond);
BENCHMARK (stage<DeClick>)->Unit (benchmark::kMillisecond);
BENCHMARK (stage<Denoise>)->Unit (benchmark::kMillisecond);
BENCHMARK (stage<Leveler>)->Unit (benchmark::kMillisecond);
BENCHMARK (stage<Compressor>)->Unit (benchmark::kMillisecond);
BENCHMARK (stage<DeEsser>)->Unit (benchmark::kMillisecond);
BENCHMARK (stage<Gate>)->Unit (benchmark::kMillisecond);
BENCHMARK (stage<Limiter>)->Unit (benchmark::kMillisecond);
BENCHMARK (stage<AcxMonitor>)->Unit (benchmark::kMillisecond);
// The count is fixed so that each block has five chances at an undisturbed time.
BENCHMARK (costliestLiveBlock)->Unit (benchmark::kMillisecond)->Iterations (5);
QUILO_TARGET (masteringChain);
QUILO_TARGET (silenceAgainstSpeech);
QUILO_TARGET (settlingAgainstProcessing);
} // namespace
} // namespace strip::test
