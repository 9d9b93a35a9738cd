#pragma once

#include "recorder/TransportState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** The position being heard, over a word for what the transport is doing and the speed it plays at. */
class TransportClock : public juce::Component
{
public:
    static constexpr int width = 200;
    static constexpr int height = 56;

    TransportClock() { setInterceptsMouseClicks (false, false); }

    /** Repaints only when what it shows has changed. */
    void show (double seconds, TransportState, double speed);

    const juce::String& timeText() const noexcept { return shown.time; }

    void paint (juce::Graphics&) override;

private:
    struct Face
    {
        juce::String time;
        TransportState state = TransportState::idle;
        double speed = 1.0;

        bool operator== (const Face&) const = default;
    };

    Face shown;
};

/** "1.5×" for a proof-listening speed, and nothing for the normal one. */
juce::String proofingSpeedText (double speed);
} // namespace bv
