#pragma once

#include "operations/Acx.h"
#include "operations/ExportSettings.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Module.h"
#include "ui/controls/Segmented.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace bv
{
/** The strip from which a chapter is exported: first the choices, then a progress bar, then the ACX verdict on the
    written file. It does no work itself; its owner moves it from state to state, and may delete it from any callback.
*/
class ExportPanel : public juce::Component
{
public:
    static constexpr int height = 150;

    enum class State
    {
        choosing,
        exporting,
        finished
    };

    ExportPanel();

    /** The name in the header, without an extension. */
    void setChapterName (const juce::String&);

    /** Shows stored choices, each held to its control's range. The head-and-tail module is not switched by it. */
    void setSettings (const ExportSettings&);

    /** The choices. Head and tail are 0 while their module is off. */
    ExportSettings settings() const;

    /** Back to the controls, as they were left. */
    void showChoices();

    /** The progress bar, at 0. */
    void showExporting();

    /** Moves the bar, when it is showing and the change would be seen. Cheap enough for every tick of a timer. */
    void setProgress (double fraction);

    void showResult (const AcxResult&, const juce::File& exported);

    State state() const noexcept { return currentState; }
    double progress() const noexcept { return fractionDone; }
    const AcxResult& result() const noexcept { return measurement; }

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onExport, onCancel, onDone;

    Knob headKnob, tailKnob;
    Module headAndTailModule;
    Segmented formatSwitch, channelsSwitch;
    juce::TextButton exportButton, cancelButton, okButton;

private:
    void enter (State);
    void paintHeader (juce::Graphics&, const juce::String& title, int titleWidth, const juce::String& fileName) const;
    void paintProgress (juce::Graphics&) const;
    void paintCards (juce::Graphics&) const;

    State currentState = State::choosing;
    juce::String chapterName { "Untitled chapter" };
    double fractionDone = 0.0;
    AcxResult measurement;
    juce::File exportedFile;

    JUCE_DECLARE_NON_COPYABLE (ExportPanel)
};
} // namespace bv
