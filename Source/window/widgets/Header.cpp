/*
 * Lays out and paints the top strip, and runs the renaming of the chapter in place. A click on the
 * title shows a text editor over it; Return or a loss of focus commits the text, and Escape drops
 * it. Committing hands the new name to onRename and leaves the painted title alone, so the owner
 * must answer with showTitle() for the new name to appear.
 */
#include "window/widgets/Header.h"

#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
constexpr float titleFontHeight = 14.0f;
} // namespace

Header::Header (const Recorder& recorder) : pill (recorder)
{
    setOpaque (true);
    addAndMakeVisible (pill);

    titleEditor.setFont (uiFont (titleFontHeight, true));
    titleEditor.setJustification (juce::Justification::centredLeft);
    titleEditor.setIndents (4, 0);
    titleEditor.setSelectAllWhenFocused (true);

    // Passed on, Return and Escape would keep or abandon a take.
    titleEditor.setEscapeAndReturnKeysConsumed (true);
    titleEditor.onReturnKey = titleEditor.onFocusLost = [this] { commitRenaming(); };
    titleEditor.onEscapeKey = [this] { endRenaming(); };
    addChildComponent (titleEditor);
}

void Header::showTitle (const juce::String& title, const juce::String& fileBeingRead)
{
    if (title == chapterTitle && fileBeingRead == readingName)
        return;

    chapterTitle = title;
    readingName = fileBeingRead;
    repaint();
}

juce::String Header::shownTitle() const
{
    return readingName.isNotEmpty() ? "reading " + readingName : chapterTitle;
}

void Header::refreshDevices (const juce::String& openingError)
{
    pill.refreshDevices (openingError);
    // The pill repaints itself, but the microphone warning that depends on it is painted here.
    repaint (warningArea);
}

void Header::startRenaming()
{
    // Starts from the chapter's own title, even while "reading ..." is shown in its place.
    titleEditor.setText (chapterTitle, false);
    titleEditor.setVisible (true);

    if (isShowing())
        titleEditor.grabKeyboardFocus();

    repaint();
}

void Header::commitRenaming()
{
    // Hiding the editor makes it lose the focus, and that must not commit what Escape has just thrown away.
    if (! titleEditor.isVisible())
        return;

    // Hidden before onRename is called: the loss of focus that this brings comes back into
    // commitRenaming(), finds the editor hidden and returns, so one renaming is reported once. The
    // text stays in the editor and can still be read below.
    endRenaming();

    // Characters unfit for a file name are dropped, so "Part 1: Dawn" becomes "Part 1 Dawn". If
    // nothing is left, the old title stands.
    if (const auto title = juce::File::createLegalFileName (titleEditor.getText()).trim(); title.isNotEmpty())
        juce::NullCheckedInvocation::invoke (onRename, title);
}

void Header::endRenaming()
{
    titleEditor.setVisible (false);
    repaint();
}

void Header::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (lockupZone().contains (e.getPosition()) ? juce::MouseCursor::PointingHandCursor
                                                            : juce::MouseCursor::NormalCursor);
    setTitleHover (titleZone().contains (e.getPosition()));
}

void Header::mouseExit (const juce::MouseEvent&)
{
    setTitleHover (false);
}

void Header::setTitleHover (bool hovering)
{
    if (std::exchange (titleHover, hovering) != hovering)
        repaint();
}

void Header::mouseDown (const juce::MouseEvent& e)
{
    if (titleZone().contains (e.getPosition()))
    {
        if (! titleEditor.isVisible())
            startRenaming();

        return;
    }

    // A click elsewhere on the strip need not take the focus from the editor, so the renaming is
    // committed here. Does nothing when none is under way.
    commitRenaming();

    if (lockupZone().contains (e.getPosition()))
        juce::NullCheckedInvocation::invoke (onLockupClick);
}

void Header::resized()
{
    constexpr int roomForButtons = 84;

    auto row = getLocalBounds().reduced (20, 0);
    row.removeFromLeft (markSpan() + 14);
    // The 20 inset and the 14 gap put the left edge at markSpan() + 34, in line with titleZone().
    // At the full height of 60 the warning gets the lowest 14 pixels.
    warningArea = row.removeFromLeft (280).withTrimmedTop (46);
    row.removeFromRight (roomForButtons);

    pill.setBounds (row.removeFromRight (320).reduced (0, 8));
    titleEditor.setBounds (titleZone());
}

void Header::paint (juce::Graphics& g)
{
    drawPanel (g, getLocalBounds().toFloat());

    if (g.clipRegionIntersects (lockupZone()))
        drawHeaderLockup (g, getLocalBounds());

    if (! titleEditor.isVisible())
        paintTitle (g);

    // The hint under a hovered title lies in the same place.
    if (pill.inputIsBuiltIn() && ! titleHover)
        drawTextLine (g, warningArea, "recording from the computer's own microphone", pal().warn, uiFont (11.0f, true),
                      juce::Justification::topLeft);
}

void Header::paintTitle (juce::Graphics& g) const
{
    if (titleHover)
    {
        g.setColour (pal().line);
        g.fillRoundedRectangle (titleZone().expanded (6, 2).toFloat(), 6.0f);
        // Moved down by 22, the hint's box spans 34 to 60 and so overlaps the warning's, which
        // starts at 46.
        drawTextLine (g, titleZone().translated (0, 22), "click to rename", pal().dim, uiFont (10.5f));
    }

    g.setColour (pal().text);
    g.setFont (uiFont (titleFontHeight, true));
    g.drawText (shownTitle(), titleZone(), juce::Justification::centredLeft);
}
} // namespace bv
