/*
 * Shows a time in large digits above a word for the transport's state, with the speed beside it
 * when faster than normal. show turns its arguments into a Face, and comparing faces decides
 * whether to repaint. The time is compared as text, so a move too small to change the digits costs
 * nothing.
 */
#include "window/widgets/TransportClock.h"

#include "ui/theme/Theme.h"
#include "ui/wave/TimeText.h"

namespace bv
{
namespace
{
juce::String wordFor (TransportState state)
{
    // With no default case, compilers can warn of a state that has no word.
    switch (state)
    {
        case TransportState::idle: return "READY";
        case TransportState::playing: return "PLAYING";
        case TransportState::preRoll: return "ROLLING IN";
        case TransportState::recording: return "RECORDING";
        case TransportState::paused: return "PAUSED";
    }

    return {};
}
} // namespace

juce::String proofingSpeedText (double speed)
{
    constexpr double fastestNormalSpeed = 1.005;
    // The small margin keeps a rounding error above 1.0 from showing as a speed.
    return speed > fastestNormalSpeed ? juce::String (speed, 1) + juce::String::fromUTF8 ("×") : juce::String();
}

void TransportClock::show (double seconds, TransportState state, double speed)
{
    if (const Face now { clockText (seconds), state, speed }; std::exchange (shown, now) != now)
        repaint();
}

void TransportClock::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    const auto timeColour = shown.state == TransportState::recording ? pal().bad : pal().text;
    drawTextLine (g, area.removeFromTop (34), shown.time, timeColour, monoFont (30.0f));

    auto wordRow = area.removeFromBottom (16);
    const auto word = wordFor (shown.state);
    const auto font = uiFont (11.0f, true);
    drawTextLine (g, wordRow, word, pal().dim, font);

    if (const auto speed = proofingSpeedText (shown.speed); speed.isNotEmpty())
    {
        // The word is measured in the font that draws it: a width of 43.2 moves the speed 44 + 10
        // pixels along.
        wordRow.removeFromLeft (static_cast<int> (std::ceil (textWidth (font, word))) + 10);
        drawTextLine (g, wordRow, juce::String::fromUTF8 ("·  ") + speed, pal().amber, font);
    }
}
} // namespace bv
