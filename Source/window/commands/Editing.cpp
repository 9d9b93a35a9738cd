/*
 * Carries out the edits on the chapter: history steps, deletion, room tone and the clipboard.
 * Where an edit moves the cursor or selection, the chapter changes first and the recorder is then
 * placed to fit it. removeRange checks nothing itself, so its callers must first make sure that
 * editing is allowed.
 */
#include "window/MainComponent.h"

#include "operations/RoomTone.h"
#include "ui/controls/Boxes.h"

namespace bv
{
// Without a selection this is an empty range, so a paste there replaces nothing.
SampleRange MainComponent::selectionOrCursor() const
{
    return recorder.hasSelection() ? recorder.selection() : SampleRange { recorder.cursor(), recorder.cursor() };
}

SampleRange MainComponent::selectionOrChapter() const
{
    return recorder.hasSelection() ? recorder.selection() : SampleRange { 0, facts.length() };
}

void MainComponent::selectAll()
{
    recorder.setSelection (0, facts.length());
}

void MainComponent::stepHistory (void (Chapter::*undoOrRedo)())
{
    if (! isIdle())
        return;

    (chapter.*undoOrRedo)();
    // A step can shorten the chapter: a cursor at 5000 moves to 3000 if only 3000 samples remain.
    recorder.placeCursor (std::min (recorder.cursor(), facts.length()));
}

void MainComponent::doDelete()
{
    if (isIdle() && recorder.hasSelection())
        removeRange (recorder.selection());
}

void MainComponent::doRoomTone()
{
    if (! isIdle() || ! recorder.hasSelection())
        return;

    const auto range = recorder.selection();

    if (juce::String error; ! insertRoomTone (chapter, sessionFolder, range.start, range.end, error))
        showWarning ("Could not lay in room tone", error);
}

void MainComponent::removeRange (SampleRange range)
{
    chapter.replaceRange (range.start, range.end, -1, 0, 0, false);
    recorder.placeCursor (range.start);
}

void MainComponent::copyRange (SampleRange range)
{
    if (range.length() > 0)
        clipboard = chapter.extract (range.start, range.end);
}

void MainComponent::cutRange (SampleRange range)
{
    if (! canEdit() || range.length() <= 0)
        return;

    // Copying comes first, while the range still holds its audio.
    copyRange (range);
    removeRange (range);
}

void MainComponent::pasteOver (SampleRange range)
{
    if (! canEdit() || clipboard.empty())
        return;

    // The cursor can lie beyond the chapter's end, and the audio goes in at the end.
    const auto start = std::min (range.start, facts.length());
    chapter.splice (start, range.end, clipboard);
    // Selects what was pasted: 200 samples put in at 600 leave 600 to 800 selected.
    recorder.setSelection (start, start + totalLength (clipboard));
}
} // namespace bv
