#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace bv
{
/** The bar that a right-click on the waveform opens: eight buttons and four dials that act on the selection, or on the
    cursor when there is none. A click arms Volume or Spacing for the mouse wheel; each click on Noise or Plosive asks
    for one more pass.

    It edits nothing itself. It reports to its owner, and shows the values and notices that the owner gives it.
*/
class EditBar : public juce::Component
{
public:
    enum class Dial
    {
        none,
        volume,
        spacing,
        noise,
        plosive
    };

    static constexpr int width = 432;
    static constexpr int height = 220;

    /** For a selection of that length whose audio starts at that gain. Paste starts disabled. */
    EditBar (double seconds, double gainDb, bool hasSelection);

    /** "+1.5 dB", "0.0 dB", "-2.0 dB": the Volume dial's value. */
    static juce::String gainText (double gainDb);

    /** "1.25 s": the Spacing dial's value. */
    static juce::String secondsText (double seconds);

    /** The value under a dial's label. Noise and Plosive light up when theirs is anything but "none". */
    void setValueText (Dial, const juce::String&);
    const juce::String& valueText (Dial) const noexcept;

    /** A warning in place of the header's hint, until it is set empty or a scroll dial is clicked. */
    void setNotice (const juce::String&);
    const juce::String& notice() const noexcept { return noticeText; }

    /** Does what a click on the dial does. */
    void clickDial (Dial);

    Dial armedDial() const noexcept { return armed; }

    /** The dial's cell under a point, 0 to 3 from the left, or -1. */
    int dialAt (juce::Point<int>) const noexcept;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** A button was pressed; onClose follows each of these. */
    std::function<void()> onDelete, onRoomTone, onReRecord, onCut, onCopy, onPaste, onExport;

    /** The wheel turned by some steps while a dial was armed. */
    std::function<void (Dial, int steps)> onScroll;

    /** Volume or Spacing was armed, or with Dial::none disarmed. */
    std::function<void (Dial)> onArm;

    /** Noise or Plosive was clicked. */
    std::function<void (Dial)> onDialClick;

    /** The bar is finished with. Apply calls this and nothing else. */
    std::function<void()> onClose;

    /** A key that the bar has no use for. Answers whether the owner used it. */
    std::function<bool (const juce::KeyPress&)> onKey;

    /** The header's "250 ms", "1.50 s" or "cursor". */
    const juce::String lengthText;

    juce::TextButton cutButton, copyButton, pasteButton, exportButton;
    juce::TextButton deleteButton, roomToneButton, reRecordButton, applyButton;

private:
    void addAction (juce::TextButton&, const juce::String& caption, const std::function<void()>& action, bool enabled);
    bool isActive (Dial) const noexcept;
    void arm (Dial);
    void setHoverDial (int index);
    juce::Rectangle<int> dialCell (int index) const noexcept;
    void paintHeader (juce::Graphics&) const;
    void paintDial (juce::Graphics&, int index) const;

    const bool hasSelection;
    Dial armed = Dial::none;
    int hoverDial = -1;
    juce::String noticeText;
    std::array<juce::String, 5> valueTexts; ///< Indexed by Dial.

    JUCE_DECLARE_NON_COPYABLE (EditBar)
};
} // namespace bv
