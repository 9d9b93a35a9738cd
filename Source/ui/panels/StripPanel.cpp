/*
 * Shows a MasterSettings on a row of knobs and switches, reads it back from them, and lays out and
 * paints the panel around them. The two tables pair controls with settings, so setSettings() and
 * settings() walk the same lists, and the layout uses the stage table too; the roll-off and
 * compressor knobs hold an index and are converted separately. What the user changes reaches the
 * owner through changed(), which carries no values: they are read with settings() and
 * listeningMode(). Playback state and the note travel the other way, through setPlaying() and
 * setNote(), and show in the header.
 */
#include "ui/panels/StripPanel.h"

#include "ui/panels/PanelParts.h"
#include "ui/theme/LookAndFeel.h"
#include "ui/theme/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

namespace bv
{
namespace
{
// The numeric knobs and the switches start from these values, and the Defaults button brings them
// back.
constexpr MasterSettings defaults;

// These two must match the captions of the roll-off knob, in the same order.
constexpr double lowRollOffHz = 60.0;
constexpr double highRollOffHz = 80.0;

/** A stage's box, the setting that it switches, and its share of the panel's width. */
struct Stage
{
    // Pointers to members name a place in the class rather than in one object, so a single
    // constant table serves any panel and any settings.
    Module StripPanel::*module;
    bool MasterSettings::*on;
    double weight;
};

// The order here is the order of the boxes from left to right. The weights add up to 9.4, which
// layOutStages() divides the width by, so a new stage makes the others narrower.
constexpr std::array stages { Stage { &StripPanel::rollOffModule, &MasterSettings::rollOffOn, 0.9 },
                              Stage { &StripPanel::declickModule, &MasterSettings::declickOn, 1.0 },
                              Stage { &StripPanel::denoiseModule, &MasterSettings::denoiseOn, 1.0 },
                              Stage { &StripPanel::compModule, &MasterSettings::compOn, 1.0 },
                              Stage { &StripPanel::deessModule, &MasterSettings::deessOn, 1.5 },
                              Stage { &StripPanel::gateModule, &MasterSettings::gateOn, 2.0 },
                              Stage { &StripPanel::volumeModule, &MasterSettings::volumeOn, 1.0 },
                              Stage { &StripPanel::limiterModule, &MasterSettings::limiterOn, 1.0 } };

/** A knob that shows a setting as it is. The two choice knobs show an index instead. */
struct NumericKnob
{
    Knob StripPanel::*knob;
    double MasterSettings::*value;
};

// A numeric knob left out of this table would neither show its setting nor give it back, even if
// it is added to its stage.
constexpr std::array numericKnobs { NumericKnob { &StripPanel::declickKnob, &MasterSettings::declickAmt },
                                    NumericKnob { &StripPanel::denoiseKnob, &MasterSettings::denoiseDb },
                                    NumericKnob { &StripPanel::deessHzKnob, &MasterSettings::deessHz },
                                    NumericKnob { &StripPanel::deessAmountKnob, &MasterSettings::deessAmt },
                                    NumericKnob { &StripPanel::gateLevelKnob, &MasterSettings::gateLevel },
                                    NumericKnob { &StripPanel::gateAmountKnob, &MasterSettings::gateAmount },
                                    NumericKnob { &StripPanel::targetKnob, &MasterSettings::target },
                                    NumericKnob { &StripPanel::ceilingKnob, &MasterSettings::ceiling } };

struct Status
{
    const char* text;
    juce::Colour lamp;
};

Status statusWhilePlaying (StripPanel::Listening mode)
{
    if (mode == StripPanel::raw)
        return { "hearing the raw audio", pal().dim };

    if (mode == StripPanel::esses)
        return { "hearing only the esses", pal().warn };

    return { "hearing the chain", pal().mint };
}
} // namespace

// The controls get their start values in the initialisers, before the body connects their
// callbacks. The places of the boxes come from the stage table, not from the order of the calls
// below.
StripPanel::StripPanel()
    : rollOffKnob ("Frequency", juce::StringArray { "60 Hz", "80 Hz" }),
      declickKnob ("Sensitivity", 1.0, 10.0, defaults.declickAmt, {}, 1),
      denoiseKnob ("Reduction", 0.0, 24.0, defaults.denoiseDb, " dB", 1),
      compKnob ("Amount", juce::StringArray { "Gentle", "Light", "Medium", "Heavy" }),
      deessHzKnob ("Frequency", 3000.0, 10000.0, defaults.deessHz, " Hz", 0),
      deessAmountKnob ("Amount", 0.0, 12.0, defaults.deessAmt, " dB", 1),
      gateLevelKnob ("Gate level", -80.0, 0.0, defaults.gateLevel, " dB", 1),
      gateAmountKnob ("Reduction", 0.0, 60.0, defaults.gateAmount, " dB", 1),
      targetKnob ("Target RMS level", -30.0, -12.0, defaults.target, " dB", 1),
      ceilingKnob ("Ceiling", -12.0, 0.0, defaults.ceiling, " dB", 1),
      rollOffModule ("Roll-off", defaults.rollOffOn),
      declickModule ("De-click", defaults.declickOn),
      denoiseModule ("De-noise", defaults.denoiseOn),
      compModule ("Compressor", defaults.compOn),
      deessModule ("De-esser", defaults.deessOn),
      gateModule ("Gate", defaults.gateOn),
      volumeModule ("Volume", defaults.volumeOn),
      limiterModule ("Limiter", defaults.limiterOn),
      listening ("Listening", { "Chain", "Raw", "Esses" }, chain)
{
    addStage (rollOffModule, { &rollOffKnob });
    addStage (declickModule, { &declickKnob });
    addStage (denoiseModule, { &denoiseKnob });
    addStage (compModule, { &compKnob });
    addStage (deessModule, { &deessHzKnob, &deessAmountKnob });
    addStage (gateModule, { &gateLevelKnob, &gateAmountKnob });
    addStage (volumeModule, { &targetKnob });
    addStage (limiterModule, { &ceilingKnob });
    addListeningSwitch();
    addButtons();
}

// Connects a box and its knobs to changed(), so that turning a knob and switching a stage reach
// the owner in the same way. The knobs stay members of the panel, and the list only points to
// them.
void StripPanel::addStage (Module& module, std::initializer_list<Knob*> knobs)
{
    for (auto* knob : knobs)
    {
        knob->onChange = [this] { changed(); };
        module.add (*knob);
    }

    module.onToggle = [this] { changed(); };
    addAndMakeVisible (module);
}

void StripPanel::addListeningSwitch()
{
    listening.setTooltip ("Chain and Raw compare the processed and untouched audio. Esses plays only what the "
                          "de-esser is listening to: sweep Frequency until the esses stand out.");
    listening.onChange = [this]
    {
        // The status line names the listening mode, so it has to be redrawn. This comes before
        // changed(), since the owner may delete the panel in that callback.
        repaint (panel::headerOf (getLocalBounds()));
        changed();
    };

    addAndMakeVisible (listening);
}

void StripPanel::addButtons()
{
    // addButton() refers to these members rather than copying them, so the owner can assign its
    // callbacks after construction, and restoreDefaults can be filled in further down.
    panel::addButton (*this, playButton, "Play", onPlay);
    panel::addButton (*this, playFromStartButton, "Play from beginning", onPlayFromStart);
    panel::addButton (*this, applyButton, "Apply", onApply);
    panel::addButton (*this, cancelButton, "Cancel", onCancel);
    panel::addButton (*this, defaultsButton, "Defaults", restoreDefaults);
    makeAccentButton (applyButton);

    playButton.setTooltip ("Play from the cursor  (space)");
    playFromStartButton.setTooltip ("Play the chapter from the top");

    // setSettings() does not notify the owner, so one call to changed() follows when all the
    // controls have their new values.
    restoreDefaults = [this]
    {
        setSettings (defaults);
        changed();
    };
}

// Each callback that calls this does so as its last step, because the panel may be gone when
// onChange returns. Keep it last in new callbacks too.
void StripPanel::changed()
{
    if (onChange)
        onChange();
}

//======================================================================================================================
void StripPanel::setSettings (const MasterSettings& settings)
{
    for (const auto& stage : stages)
        (this->*stage.module).setOn (settings.*stage.on);

    for (const auto& numeric : numericKnobs)
        (this->*numeric.knob).setValue (settings.*numeric.value);

    // The knob has two positions, so a frequency goes to the nearer one. The midpoint is 70: 65
    // shows as 60 Hz and reads back as 60, while 70 itself shows as 80 Hz.
    rollOffKnob.setValue (settings.rollOffHz < std::midpoint (lowRollOffHz, highRollOffHz) ? 0.0 : 1.0);
    // The setting is already an index into the captions, so 2 shows Medium.
    compKnob.setValue (settings.compAmount);
}

MasterSettings StripPanel::settings() const
{
    // Starts from the defaults, so a field that no control covers keeps its default value.
    MasterSettings settings;

    for (const auto& stage : stages)
        settings.*stage.on = (this->*stage.module).on;

    for (const auto& numeric : numericKnobs)
        settings.*numeric.value = (this->*numeric.knob).value;

    // Only the two offered frequencies can come out, whatever value setSettings() was given.
    settings.rollOffHz = rollOffKnob.choiceIndex() == 0 ? lowRollOffHz : highRollOffHz;
    settings.compAmount = compKnob.choiceIndex();
    return settings;
}

StripPanel::Listening StripPanel::listeningMode() const noexcept
{
    // The segments are listed in the order of the enum, so the index is the mode. The clamp turns
    // an index outside 0 to 2 into the nearest mode: -1 would give chain, and 3 would give esses.
    return static_cast<Listening> (std::clamp<int> (listening.selected, chain, esses));
}

void StripPanel::setPlaying (bool nowPlaying)
{
    // Stores the new state and compares the old one in a single step, so a repeated call neither
    // relabels the button nor repaints.
    if (std::exchange (playing, nowPlaying) == nowPlaying)
        return;

    playButton.setButtonText (playing ? "Stop" : "Play");
    repaint (panel::headerOf (getLocalBounds()));
}

void StripPanel::setNote (const juce::String& text)
{
    noteText = text;
    repaint (panel::headerOf (getLocalBounds()));
}

//======================================================================================================================
void StripPanel::resized()
{
    constexpr int columnGap = 12;
    // Each removal takes from what the earlier ones left. The two button columns have fixed widths
    // and are cut from the right first, so the stages alone absorb a change of the panel's width.
    auto body = panel::bodyOf (getLocalBounds());

    // Defaults and Apply take 34 of the 114 pixels each. The 46 between them lose 6 at the top and
    // at the bottom, which gives Cancel 34 as well.
    auto answers = body.removeFromRight (100).withSizeKeepingCentre (96, 114);
    defaultsButton.setBounds (answers.removeFromTop (34));
    applyButton.setBounds (answers.removeFromBottom (34));
    cancelButton.setBounds (answers.reduced (0, 6));
    body.removeFromRight (columnGap);

    // Of 112 pixels, 26 go to the upper button and 46 to the switch. The 40 between them hold Play
    // at a height of 30, with 4 above it and 6 below.
    auto preview = body.removeFromRight (150).withSizeKeepingCentre (150, 112);
    playFromStartButton.setBounds (preview.removeFromTop (26));
    listening.setBounds (preview.removeFromBottom (46));
    playButton.setBounds (preview.withTrimmedTop (4).withHeight (30));
    body.removeFromRight (columnGap);

    layOutStages (body);
}

void StripPanel::layOutStages (juce::Rectangle<int> area)
{
    constexpr int gap = 6;
    constexpr int allGaps = gap * static_cast<int> (stages.size() - 1);
    constexpr double narrowestUnit = 72.0;

    const auto totalWeight =
        std::transform_reduce (stages.begin(), stages.end(), 0.0, std::plus(), std::mem_fn (&Stage::weight));
    // An area 982 wide loses 42 to the seven gaps, and 940 / 9.4 makes a unit of 100: the roll-off
    // gets 90 pixels and the gate 200. Below about 719 the unit stays at 72, so the boxes keep a
    // usable width and the last ones run out of room.
    const auto unit = std::max ((area.getWidth() - allGaps) / totalWeight, narrowestUnit);

    for (const auto& stage : stages)
    {
        // A click on a sliver would switch off a stage that cannot be recognised. The slack is for rounding.
        const auto width = static_cast<int> (std::lround (stage.weight * unit));
        // removeFromLeft() hands out no more than is left. A box meant to be 72 wide is still
        // shown when 66 remain, but with 65 it gets no width at all.
        const auto bounds = area.removeFromLeft (width);
        (this->*stage.module).setBounds (bounds.getWidth() + gap >= width ? bounds : bounds.withWidth (0));
        area.removeFromLeft (gap);
    }
}

void StripPanel::paint (juce::Graphics& g)
{
    constexpr int statusWidth = 252;
    // The header shrinks as it is shared out: paintTitle() takes its part from the left, the
    // status takes 252 pixels from the right, and the note or hint gets what remains. Changing the
    // order of these calls would move the parts.
    auto header = panel::headerOf (getLocalBounds());

    panel::paintBackground (g, getLocalBounds());
    panel::paintTitle (g, header, "Brevlin chain", 128);
    paintStatus (g, header.removeFromRight (statusWidth));

    // The dot is not an ASCII character, so the literal has to be decoded as UTF-8.
    const auto hint = juce::String::fromUTF8 ("Scroll to adjust settings  ·  double-click to return to default");
    const auto hasNote = noteText.isNotEmpty();
    panel::drawFittedLine (g, header.withTrimmedRight (12), hasNote ? noteText : hint,
                           hasNote ? pal().amber : pal().dim, uiFont (12.0f));
}

void StripPanel::paintStatus (juce::Graphics& g, juce::Rectangle<int> area) const
{
    // The listening mode matters only during playback; otherwise the line is a prompt with a faint
    // lamp.
    const auto status = playing ? statusWhilePlaying (listeningMode())
                                : Status { "press play to hear the chain as you work", pal().faint };
    // Takes 14 pixels but keeps 7 for the lamp, so the other 7 separate it from the text.
    const auto lampArea = area.removeFromLeft (14).withWidth (7).toFloat();

    g.setColour (status.lamp);
    g.fillEllipse (lampArea.withSizeKeepingCentre (7.0f, 7.0f));
    panel::drawFittedLine (g, area, status.text, playing ? pal().text : pal().faint, uiFont (11.5f, playing));
}
} // namespace bv
