/*
 * Compares the streaming sample-rate converter with sox on the same ten minutes of audio, and
 * times the stretcher on small stereo blocks at triple speed. The converted and stretched audio is
 * discarded, as only the time counts.
 */
#include "benchmarks/support/Program.h"
#include "benchmarks/support/Target.h"
#include "dsp/StreamResampler.h"
#include "dsp/Stretcher.h"
#include "tests/dsp/Signals.h"

namespace bv
{
namespace
{
using namespace strip::test;

void streamTo44100 (Signal& signal, double fromRate)
{
    constexpr int blockSize = 8192;
    auto* const samples = signal.data();
    // This buffer refers to the signal's own memory, so wrapping it adds no copy to the time.
    const juce::AudioBuffer<float> input (&samples, 1, static_cast<int> (signal.size()));

    StreamResampler converter (fromRate, 44100.0, 1, blockSize);
    juce::AudioBuffer<float> output (1, converter.maxOutputFor (blockSize));

    // Ten minutes at 48 kHz are 28,800,000 samples: 3,515 full blocks and a last one of 5,120.
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
        converter.push (input, start, std::min (blockSize, input.getNumSamples() - start), output);

    converter.finish (output);
}

bench::Target conversionAgainstSox()
{
    auto signal = narration (600.0, 48000.0);
    const juce::TemporaryFile file (".f32");
    // The file is bare floats with no header. Its extension tells sox the sample format, and -r
    // and -c below supply the rest.
    file.getFile().replaceWithData (signal.data(), signal.size() * sizeof (float));

    // Only the conversion counts against sox, not its starting up and reading.
    const auto soxSeconds = [&] (const juce::StringArray& effect)
    {
        juce::StringArray command { "sox", "-r", "48000", "-c", "1", file.getFile().getFullPathName(), "-n" };
        command.addArray (effect);
        return bench::runProgram (command, 5).cpuSeconds;
    };

    return { "Converting 48 to 44.1 kHz / sox rate -v", "s",
             bench::cpuSecondsOf ([&] { streamTo44100 (signal, 48000.0); }, 5),
             soxSeconds ({ "rate", "-v", "44100" }) - soxSeconds ({}) };
}

void stereoBlockAtTripleSpeed (benchmark::State& state)
{
    constexpr int blockSize = 256;
    const auto signal = narration (30.0);
    Signal left (blockSize), right (blockSize);
    std::size_t position = 0;

    Stretcher stretcher;
    stretcher.prepare (rate, 2, blockSize);

    for (auto _ : state)
    {
        const auto needed = stretcher.samplesNeeded (blockSize, 3.0);
        stretcher.process (std::array { &signal[position], &signal[position] }.data(), needed, 3.0);
        stretcher.read (std::array { left.data(), right.data() }.data(), 2, blockSize);
        // Wrapping at 27 of the 30 seconds leaves room for a read that starts just before the
        // wrap; a block at this speed needs only about 3 x 256 samples.
        position = (position + static_cast<std::size_t> (needed)) % samplesIn (27.0);
    }
}

QUILO_TARGET (conversionAgainstSox);
BENCHMARK (stereoBlockAtTripleSpeed)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace bv
