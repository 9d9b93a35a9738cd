#pragma once

#include "dsp/MasterSettings.h"

#include <juce_core/juce_core.h>

namespace bv::cli
{
/** Applies one of --master's "key=value" arguments. False, with a sentence in `error`, when it is no such thing. */
bool applyMasterOption (MasterSettings&, const juce::String& argument, juce::String& error);
} // namespace bv::cli
