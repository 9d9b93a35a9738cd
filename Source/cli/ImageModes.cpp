/*
 * Paints interface components into PNG files without opening a window. Each mode sets up its
 * components in a fixed state, draws snapshots of them onto a Sheet and writes that to the path in
 * the first argument or to a default name. A component needs its size before it is drawn, because
 * the snapshot covers exactly its local bounds. Targets are noted with madeFiles before they are
 * written, and the outcome of the writing becomes the exit status.
 */
#include "cli/ImageModes.h"

#include "cli/Console.h"
#include "platform/FileReplacement.h"
#include "platform/MadeFiles.h"
#include "platform/Paths.h"
#include "ui/controls/IconButtons.h"
#include "ui/pages/About.h"
#include "ui/pages/Splash.h"
#include "ui/panels/EditBar.h"
#include "ui/panels/StripPanel.h"
#include "ui/theme/Theme.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace bv::cli
{
namespace
{
constexpr int sheetMargin = 16;
const juce::Colour sheetColour { 0xff121316 };

/** A picture onto which components are painted. */
class Sheet
{
public:
    // The image is created without being cleared, so the constructor has to fill every pixel
    // itself, even for a transparent background.
    Sheet (int width, int height, juce::Colour background = juce::Colours::transparentBlack)
        : image (juce::Image::ARGB, width, height, false),
          graphics (image)
    {
        image.clear (image.getBounds(), background);
    }

    void draw (juce::Component& component, int x = 0, int y = 0)
    {
        // Images are drawn at the context's current opacity, which text or shapes painted earlier
        // on the sheet may have lowered.
        graphics.setOpacity (1.0f);
        graphics.drawImageAt (component.createComponentSnapshot (component.getLocalBounds()), x, y);
    }

    /** Replaces the file safely, or says on standard error that it could not. */
    bool write (const juce::File& target) const
    {
        // Not a name that could be guessed, since the target may lie in a folder that every user can write to.
        const auto writing = siblingNamed (target, juce::Uuid().toString() + ".writing.png");
        const auto encode = [this] (OutputFile& file)
        { return juce::PNGImageFormat().writeImageToStream (image, *file.createStream()); };

        if (replaceFile (target, writing, encode))
            return true;

        std::fprintf (stderr, "cannot write %s\n", target.getFullPathName().toRawUTF8());
        return false;
    }

    // For modes that tell the shell where the picture went. The line appears only after a
    // successful write; a failure has already been reported by write().
    bool writeAndAnnounce (const juce::File& target) const
    {
        if (! write (target))
            return false;

        printLine ("wrote " + target.getFullPathName());
        return true;
    }

    // Must stay declared before `graphics`: members are initialised in this order, and the
    // graphics context draws into this image.
    juce::Image image;
    juce::Graphics graphics;
};

/** A flag that is only part of a longer argument has no arguments of its own. That one may well name a recording. */
Arguments ownArguments (const Arguments& arguments)
{
    // hasAtLeast (0) is true exactly when the flag stands alone. For "--barshot=take.wav" it is
    // false, and the empty Arguments then make each mode use its defaults instead of writing over
    // whatever path the command line holds.
    return arguments.hasAtLeast (0) ? arguments : Arguments ({}, "");
}

/** A picture that the mode is there to make. */
juce::File outputFile (const Arguments& arguments, const juce::String& defaultName)
{
    const auto file = ownArguments (arguments).file (0, defaultName);
    madeFiles::noteResult (file);
    return file;
}

// The sheet takes the component's size, so the caller must have set that first. Nothing is printed
// on success.
bool writePictureOf (juce::Component& component, const juce::File& target)
{
    Sheet sheet (component.getWidth(), component.getHeight());
    sheet.draw (component);
    return sheet.write (target);
}

bool writeIconButtons (const juce::File& target)
{
    constexpr int side = 34;
    HelpButton help;
    GearButton gear;
    help.setSize (side, side);
    gear.setSize (side, side);

    // The buttons are 34 wide, so help covers 16 to 50 and gear 66 to 100, leaving 16 between
    // them.
    Sheet sheet (120, 60, pal().raised);
    sheet.draw (help, 16, 13);
    sheet.draw (gear, 66, 13);
    return sheet.write (target);
}

/** A picture that could not be written is a failure, whatever else the mode wrote. */
int statusFor (bool written)
{
    return written ? finished : operationFailed;
}
} // namespace

// Lays the frames out in a grid, filled row by row. The sheet's size is fixed: 1624 by 528 less
// the margins leaves 520 by 240 for each of three columns and two rows, so more moments or a
// larger splash need a larger sheet.
int splashShot (const Arguments& arguments)
{
    constexpr std::array momentsSeconds { 0.08, 0.25, 0.45, 0.75, 1.1, 1.4 };
    constexpr int framesPerRow = 3;

    // Each moment is labelled just inside its frame's bottom edge, so that the label reads as the frame's own.
    constexpr int labelTop = 222, labelHeight = 16;

    Sheet sheet (1624, 528, sheetColour);
    int index = 0;

    for (const auto seconds : momentsSeconds)
    {
        // A new splash for each moment, so that no frame depends on the one before.
        Splash splash;
        splash.freezeAt (seconds);

        // The remainder gives the column and the quotient the row: index 4 lands in the second
        // column of the second row.
        const auto frame = splash.getLocalBounds().withPosition (
            sheetMargin + (splash.getWidth() + sheetMargin) * (index % framesPerRow),
            sheetMargin + (splash.getHeight() + sheetMargin) * (index / framesPerRow));
        sheet.draw (splash, frame.getX(), frame.getY());
        drawTextLine (sheet.graphics, frame.withTrimmedTop (labelTop).withHeight (labelHeight),
                      juce::String (seconds, 2) + " s", pal().dim, uiFont (12.0f), juce::Justification::centred);
        ++index;
    }

    return statusFor (sheet.writeAndAnnounce (outputFile (arguments, "splash.png")));
}

int aboutShot (const Arguments& arguments)
{
    About about;
    about.setSize (556, 4000);
    return statusFor (writePictureOf (about, outputFile (arguments, "about.png")));
}

int stripShot (const Arguments& arguments)
{
    constexpr int narrowest = 400;
    constexpr int usual = 1280;
    constexpr int widest = 8192;

    StripPanel panel;
    // The width is the second argument, after the file. A missing one gives 1280, while one
    // without digits reads as 0 and is raised to 400. The upper bound keeps a huge number from
    // asking for an enormous image.
    panel.setSize (std::clamp (ownArguments (arguments).integer (1, usual), narrowest, widest), StripPanel::height);
    return statusFor (writePictureOf (panel, outputFile (arguments, "strip.png")));
}

int editShot (const Arguments& arguments)
{
    constexpr double seconds = 2.41;
    const juce::File icons ("/tmp/icons.png");
    // Both targets are noted before either is written, so that a run ended between the two
    // pictures knows of both.
    madeFiles::noteResult (icons);
    const auto bars = outputFile (arguments, "edit.png");
    const auto iconsWritten = writeIconButtons (icons);

    // The same bar twice, side by side: this one untouched, the next with paste enabled, a dial
    // clicked and another value showing.
    EditBar atRest (seconds, 0.0, true);
    atRest.setValueText (EditBar::Dial::spacing, EditBar::secondsText (seconds));

    EditBar inUse (seconds, 1.5, true);
    inUse.pasteButton.setEnabled (true);
    inUse.clickDial (EditBar::Dial::spacing);
    inUse.setValueText (EditBar::Dial::spacing, EditBar::secondsText (2.86));

    // Two bars with a margin before, between and after them, which is why the second starts one
    // bar and two margins in.
    Sheet sheet (2 * EditBar::width + 3 * sheetMargin, EditBar::height + 2 * sheetMargin, sheetColour);
    sheet.draw (atRest, sheetMargin, sheetMargin);
    sheet.draw (inUse, EditBar::width + 2 * sheetMargin, sheetMargin);
    // Kept in a variable of its own so that the bars are written even when the icons failed; a
    // call placed after && would be skipped.
    const auto barsWritten = sheet.writeAndAnnounce (bars);
    return statusFor (iconsWritten && barsWritten);
}

int barShot (const Arguments& arguments)
{
    constexpr int gap = 12;

    EditBar forSelection (1.84, 2.0, true);
    EditBar forCursor (1.84, 2.0, false);
    forSelection.pasteButton.setEnabled (true);

    // No background is given, so the gap between the two bars stays transparent.
    Sheet sheet (EditBar::width, 2 * EditBar::height + gap);
    sheet.draw (forSelection);
    sheet.draw (forCursor, 0, EditBar::height + gap);
    return statusFor (sheet.writeAndAnnounce (outputFile (arguments, "bar.png")));
}

int markShot (const Arguments& arguments)
{
    Sheet sheet (markSpan() + 40, 60);
    // The panel goes first, since the lockup is painted over it within the same bounds.
    drawPanel (sheet.graphics, sheet.image.getBounds().toFloat());
    drawHeaderLockup (sheet.graphics, sheet.image.getBounds());
    return statusFor (sheet.writeAndAnnounce (outputFile (arguments, "mark.png")));
}
} // namespace bv::cli
