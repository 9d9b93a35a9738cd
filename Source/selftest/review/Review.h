#pragma once

#include "selftest/fixtures/FakeDevice.h"
#include "selftest/fixtures/SavedFiles.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// The ways in which a take could once be lost: by a save, a refusal, a crash or a change of device. They run under one
// heading and in one scratch folder, in the order in which they are declared here.

namespace bv::selftest
{
/** Writes a tone, and the folder for it. Answers the file. */
juce::File writeToneWav (Report&, const juce::File&, double seconds, double rate = fixtureRate);

/** Runs the device for as many whole blocks as fit the time, with the same tone on its input. */
void feedSine (FakeDevice&, double seconds);

void savingRenderedAudio (Report&, const ScratchFolder&);
void refusedTakes (Report&, const ScratchFolder&);
void crashedSessions (Report&, const ScratchFolder&);
void changingDevices (Report&, const ScratchFolder&);
void keysWhileBusy (Report&);
} // namespace bv::selftest
