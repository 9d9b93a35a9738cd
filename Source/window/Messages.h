#pragma once

#include <juce_core/juce_core.h>

// The longer things that the window has to tell a narrator.

namespace bv::messages
{
juce::String dropouts (double lostSeconds, int numDropouts, double firstAtSeconds);
juce::String shortTake (double keptSeconds, double lostSeconds, const juce::File& session);
juce::String deviceStopped (bool duringTake);
juce::String diskNearlyFull (const juce::File& session);
juce::String repeatedAudio (double fraction);
juce::String takeHasGone (const juce::File& take);
juce::String recoveryOffer (juce::Time lastWritten, const juce::String& title, bool hasInterruptedTake);
} // namespace bv::messages
