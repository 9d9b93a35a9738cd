#pragma once

#include <juce_core/juce_core.h>

namespace bv::bench
{
/** A mono 24-bit recording of synthetic speech over room noise at -62 dB, made at the first asking. */
juce::File narration (int minutes, int rate = 44100);
} // namespace bv::bench
