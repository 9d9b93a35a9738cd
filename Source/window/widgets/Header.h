#pragma once

#include "ui/theme/Lockup.h"
#include "window/widgets/DevicePill.h"

#include <functional>

namespace bv
{
/** The strip along the top of the window: the lockup, the chapter's title, which a click renames, and the device pill.
    It leaves room at its right for two of its owner's buttons.
*/
class Header : public juce::Component
{
public:
    static constexpr int height = 60;

    explicit Header (const Recorder&);

    /** While `fileBeingRead` is not empty, that is shown in the title's place. */
    void showTitle (const juce::String& title, const juce::String& fileBeingRead);
    juce::String shownTitle() const;

    /** See DevicePill::refreshDevices(). */
    void refreshDevices (const juce::String& openingError);

    void startRenaming();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The new title is never empty, and is fit to be a file's name. */
    std::function<void (const juce::String&)> onRename;
    std::function<void()> onLockupClick;

    DevicePill pill;

    /** Hidden between renamings and never deleted, since its own callbacks are what end one. */
    juce::TextEditor titleEditor;

private:
    static juce::Rectangle<int> lockupZone() { return { 20, 0, markSpan(), height }; }
    static juce::Rectangle<int> titleZone() { return { markSpan() + 34, 12, 300, 26 }; }

    void commitRenaming();
    void endRenaming();
    void setTitleHover (bool);
    void paintTitle (juce::Graphics&) const;

    juce::String chapterTitle, readingName;
    bool titleHover = false;
    juce::Rectangle<int> warningArea;
};
} // namespace bv
