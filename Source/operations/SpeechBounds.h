#pragma once

#include <optional>
#include <vector>

// Where speech begins and ends. The exporter finds it in the chapter to cut or pad the ends, and the measurement finds
// it again in the written file to judge them, so both use this one rule.

namespace bv
{
/** The windows that speech is looked for in: 20 ms, and never fewer than 64 samples. */
int speechWindowSamples (double rate) noexcept;

/** Windows from `first` up to, but not including, `pastLast`. */
struct WindowRun
{
    std::size_t first = 0;
    std::size_t pastLast = 0;
};

/** From the first to the last window of speech, given the level in dB of each consecutive window; none when there is
    no speech. Speech is found where the voice comes within 25 dB of its usual level for most of 200 ms, so a click or
    a breath is not taken for it, and it takes in the rise before and the decay after for as long as they stand 10 dB
    clear of the room: the quietest tenth of the windows from the first speech to the last, since padding at the ends
    may be quieter than the pauses. Linear in the number of windows.
*/
std::optional<WindowRun> findSpeech (const std::vector<double>& levelsDb);
} // namespace bv
