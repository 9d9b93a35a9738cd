#pragma once

#include "dsp/MasterSettings.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Module.h"
#include "ui/controls/Segmented.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace bv
{
/** Where the Brevlin chain is set up before mastering: a box for each stage, in the chain's order, a switch for what
    the preview plays, and the buttons. Its controls are its only state. The owner may delete it from any callback.
*/
class StripPanel : public juce::Component
{
public:
    static constexpr int height = 168;

    /** The values of listeningMode(). */
    enum Listening
    {
        chain,
        raw,
        esses
    };

    /** Shows the default settings. */
    StripPanel();

    /** Shows the settings, each held to its knob's range. Calls nothing, and leaves the Listening switch alone. */
    void setSettings (const MasterSettings&);
    MasterSettings settings() const;

    Listening listeningMode() const noexcept;

    /** Lights the header's lamp and turns Play into Stop. Costs nothing when there is no change. */
    void setPlaying (bool);

    /** Shown in amber in place of the header's hint, unless empty. */
    void setNote (const juce::String&);
    const juce::String& note() const noexcept { return noteText; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The user changed a stage or the Listening switch, or pressed Defaults. */
    std::function<void()> onChange;
    std::function<void()> onApply, onCancel, onPlay, onPlayFromStart;

    Knob rollOffKnob, declickKnob, denoiseKnob, compKnob, deessHzKnob, deessAmountKnob;
    Knob gateLevelKnob, gateAmountKnob, targetKnob, ceilingKnob;
    Module rollOffModule, declickModule, denoiseModule, compModule, deessModule, gateModule, volumeModule,
        limiterModule;
    Segmented listening;
    juce::TextButton playFromStartButton, playButton, applyButton, cancelButton, defaultsButton;

private:
    void addStage (Module&, std::initializer_list<Knob*>);
    void addListeningSwitch();
    void addButtons();
    void changed();
    void layOutStages (juce::Rectangle<int> area);
    void paintStatus (juce::Graphics&, juce::Rectangle<int> area) const;

    std::function<void()> restoreDefaults;
    juce::String noteText;
    bool playing = false;

    JUCE_DECLARE_NON_COPYABLE (StripPanel)
};
} // namespace bv
