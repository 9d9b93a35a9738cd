#pragma once

#include "cli/Arguments.h"

// The modes that work on one audio file. Each prints one line and answers an ExitStatus.

namespace bv::cli
{
/** in out: a timed export as a mono 24-bit WAV file with ACX's rate, head and tail. */
int runExportWav (const Arguments&);

/** take: times building the take's waveform against reading it from its cache, which it rewrites. */
int runPeakBench (const Arguments&);

/** take: times ten notches of the spacing dial in the middle of the take. */
int runSpacingBench (const Arguments&);

/** in out [key=value ...]: masters into a 32-bit float WAV file, and leaves the rendered take beside it. */
int runMaster (const Arguments&);

/** file [period]: how much of a recording a driver delivered twice. It always ends as `finished`. */
int runRepeatCheck (const Arguments&);
} // namespace bv::cli
