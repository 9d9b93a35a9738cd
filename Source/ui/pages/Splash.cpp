/*
 * Animates a small card by counting timer ticks and draws each frame from those counts alone. The
 * timer callback turns ticks into elapsed seconds, decides when fading starts and deletes the
 * object when the fade is over. Painting changes no state: it derives rise, reveal and opacity
 * from the elapsed time and the fade count, so a frozen time always gives the same picture.
 */
#include "ui/pages/Splash.h"

#include "platform/Version.h"
#include "ui/theme/Theme.h"

#include <algorithm>
#include <cmath>

namespace bv
{
namespace
{
constexpr auto tickMs = 16;
constexpr auto ticksPerSecond = 60.0;
// At 60 ticks to the second this is reached on tick 84. That tick already counts as the first of
// the fade, so a card that is not held goes on tick 101.
constexpr auto showSeconds = 1.4;
constexpr auto ticksToFade = 18;

constexpr auto riseSeconds = 0.55;
constexpr auto revealStartSeconds = 0.3025;
constexpr auto revealSeconds = 0.45;

// Starts fast and slows towards 1, more sharply with a higher power: halfway gives 0.875 for power
// 3 and 0.75 for power 2. The clamp keeps a stage at 0 before its start, when progress is
// negative, and at 1 after its end.
float easeOut (double progress, int power)
{
    return static_cast<float> (1.0 - std::pow (1.0 - std::clamp (progress, 0.0, 1.0), power));
}

// Only the outline takes the fade. The fill is drawn at the same strength throughout, while the
// lockup and the version line fade on top of it.
void paintCard (juce::Graphics& g, juce::Rectangle<float> card, float outlineAlpha)
{
    constexpr auto corner = 18.0f;

    setVerticalGradient (g, card, pal().raised.brighter (0.03f), pal().window);
    g.fillRoundedRectangle (card, corner);
    g.setColour (pal().line.brighter (0.12f).withMultipliedAlpha (outlineAlpha));
    // The stroke is centred on its path, so half a pixel of inset keeps the whole line inside the
    // card.
    g.drawRoundedRectangle (card.reduced (0.5f), corner, 1.0f);
}

void paintLockup (juce::Graphics& g, juce::Point<float> centre, float rise, float reveal, float opacity)
{
    constexpr auto nameHeight = 46.0f;
    constexpr auto gap = 70.0f;

    const auto width = lockupWidth (nameHeight, 0.0f);
    const juce::Rectangle<float> area (centre.x - width / 2.0f - 15.4f, centre.y - 34.0f, width + gap, 74.0f);

    // Graphics::setOpacity() would be cancelled by the first colour that the lockup sets.
    g.beginTransparencyLayer (opacity);
    drawLockup (g, area, nameHeight, rise, reveal, gap);
    g.endTransparencyLayer();
}
} // namespace

Splash::Splash()
{
    setSize (520, 240);
    setAlwaysOnTop (true);
    startTimer (tickMs);
}

// Leaves the fade count alone, so a card that was not yet fading is drawn at full opacity. With
// the timer stopped, a click sets the flag but nothing acts on it.
void Splash::freezeAt (double seconds)
{
    stopTimer();
    elapsed = seconds;
}

void Splash::mouseDown (const juce::MouseEvent&)
{
    // Works even while the card is held, because `held` holds back only the time limit. The next
    // tick starts the fade.
    fading = true;
}

void Splash::timerCallback()
{
    elapsed = ++ticks / ticksPerSecond;
    fading = fading || (elapsed >= showSeconds && ! held);

    // A box has the keys even when it is hidden: Escape, meant for this card, would turn down a recovery unseen.
    const auto hidesABox = isCurrentlyBlockedByAnotherModalComponent();

    // The fade count goes up only once fading is set, because && stops before it otherwise. After
    // the delete no member may be touched, so this has to stay the last statement.
    if (hidesABox || (fading && ++fadeTicks >= ticksToFade))
        delete this;
    else
        repaint();
}

void Splash::paint (juce::Graphics& g)
{
    const auto opacity = 1.0f - static_cast<float> (fadeTicks) / ticksToFade;
    const auto rise = easeOut (elapsed / riseSeconds, 3);
    // The reveal starts while the rise is still under way and ends at 0.7525 s, well before the
    // fade can start by time alone.
    const auto reveal = easeOut ((elapsed - revealStartSeconds) / revealSeconds, 2);
    const auto bounds = getLocalBounds().toFloat();

    paintCard (g, bounds.reduced (1.0f), opacity);
    paintLockup (g, bounds.getCentre(), rise, reveal, opacity);
    drawTextLine (
        g, getLocalBounds().removeFromBottom (24).reduced (28, 0), juce::String ("version ") + productVersion(),
        pal().faint.withMultipliedAlpha (0.8f * opacity * reveal), uiFont (10.0f), juce::Justification::centred);
}
} // namespace bv
