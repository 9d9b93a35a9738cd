#pragma once

#include "chapter/Chapter.h"

namespace bv::bench
{
/** A mono 24-bit recording of synthetic speech over room noise at -62 dB, made at the first asking. */
juce::File narration (int minutes, int rate = 44100);

/** Adds a recording as a take, and lays all of it in at the chapter's end. */
void appendRecording (Chapter&, const juce::File&);
} // namespace bv::bench
