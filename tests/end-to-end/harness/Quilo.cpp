#include "end-to-end/harness/Quilo.h"

#include "end-to-end/harness/Samples.h"
#include "end-to-end/harness/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace bv::test
{
namespace
{
constexpr auto mainWindow = "Quilo";

// Where things lie in the window as it opens. A button's spot is beside its text, where its colour shows.
constexpr Spot fileMenu { 22, 12 };
constexpr Spot waveStart { 32, 150 };
constexpr int waveWidth = 1096;
constexpr auto samplesInView = samplesIn (60.0); // Of a chapter that is shorter than this.
constexpr Spot punchButton { 480, -140 };        // Either panel covers it.
constexpr Spot saveButton { -240, -129 };
constexpr Spot masterButton { -190, -38 };
constexpr Spot exportButton { -32, -30 };

constexpr Spot applyButton { -32, -30 };
constexpr Spot headAndTailSwitch { 450, -102 };
constexpr Spot exportPanelButton { -32, -75 }; // Export, and afterwards OK.
constexpr Spot verdictRmsLamp { 38, -54 };

constexpr Spot lastButtonOfBox { -40, -40 };
constexpr Spot nameFieldOfChooser { 300, -62 };
constexpr Spot outlineOfNameFieldTop { 300, -80 }, outlineOfNameFieldBottom { 301, -45 }; // A column across it.
constexpr Spot okButtonOfChooser { -55, -24 };
constexpr Spot okLabelTopLeft { -80, -32 }, okLabelBottomRight { -30, -16 };

/** The colour of a lit button, and of the outline of the field that has the keys. */
bool isLitColour (Colour colour)
{
    return colour.red > 190 && colour.red > colour.blue + 80;
}

bool isWhite (Colour colour)
{
    return std::min ({ colour.red, colour.green, colour.blue }) > 200;
}
} // namespace

Quilo::Quilo (const Desktop& desktopToUse) : process ({ QUILO_PROGRAM }), desktop (desktopToUse) { }

void Quilo::waitFor (const std::string& what, const std::function<bool()>& condition)
try
{
    test::waitFor (what,
                   [&]
                   {
                       const auto outcome = process.outcome();
                       const auto holds = condition();

                       if (outcome && ! holds)
                           throw std::runtime_error ("Ended with " + std::to_string (*outcome) + " before " + what);

                       return holds;
                   });
}
catch (const std::runtime_error& error)
{
    keepPictureOfTheScreen();
    throw std::runtime_error (error.what() + (", with in front: " + desktop.focusedTitle().quoted()).toStdString());
}

/** So that a wait that failed now and then can be seen afterwards, in the build's folder of such pictures. */
void Quilo::keepPictureOfTheScreen() const
try
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto name =
        test == nullptr ? juce::String ("outside a test") : juce::String (test->test_suite_name()) + "." + test->name();
    const auto file = juce::File (QUILO_FAILURE_PICTURES)
                          .getChildFile (juce::File::createLegalFileName (name) + " "
                                         + juce::String (juce::Time::currentTimeMillis()) + ".ppm");
    desktop.keepPicture (file);
    std::cout << "The screen as the wait failed: " << file.getFullPathName() << "\n";
}
catch (const std::runtime_error& error)
{
    std::cout << "No picture of the screen: " << error.what() << "\n";
}

void Quilo::waitUntilFree()
{
    waitUntilLit ("Punch & roll", punchButton);
}

void Quilo::waitUntilReady()
{
    waitFor ("the window to be ready", [this] { return isLit (punchButton) && isLit (exportButton); });
}

void Quilo::press (const juce::String& key)
{
    waitForWindow (mainWindow);
    desktop.press (key);
}

void Quilo::select (juce::int64 from, juce::int64 to)
{
    const auto spotAt = [] (juce::int64 position) {
        return Spot { waveStart.x + static_cast<int> (position * waveWidth / samplesInView), waveStart.y };
    };

    waitUntilReady();
    desktop.press ("0"); // Fits the chapter to the view.
    desktop.drag (spotAt (from), spotAt (to));
}

void Quilo::save()
{
    waitUntilReady();
    desktop.click (saveButton);
}

void Quilo::master()
{
    waitUntilReady();
    desktop.click (masterButton);
    waitFor ("the chain's panel", [this] { return ! isLit (punchButton) && isLit (applyButton); });
    desktop.click (applyButton);
}

void Quilo::exportAs (const juce::String& fileName)
{
    waitUntilReady();
    desktop.click (exportButton);
    waitUntilLit ("the panel's Export", exportPanelButton);
    desktop.click (headAndTailSwitch);
    desktop.click (exportPanelButton);
    choose ("Export the chapter", fileName);
}

void Quilo::acceptVerdict()
{
    waitFor ("a green lamp in the verdict",
             [this]
             {
                 const auto lamp = desktop.colourAt (verdictRmsLamp);
                 return desktop.focusedTitle() == mainWindow && lamp.green > lamp.red + 50;
             });

    desktop.click (exportPanelButton);
}

void Quilo::openProject (const juce::String& folderName)
{
    waitUntilFree();
    desktop.click (fileMenu);
    waitFor ("the File menu", [this] { return desktop.showsPopup ("menu"); });
    desktop.press ("Down");
    desktop.press ("Return");
    choose ("Open a project", folderName);
}

void Quilo::choose (const juce::String& title, const juce::String& name)
{
    waitForWindow (title);

    // A chooser can still be finding its place on the screen when it has the focus, and a click then misses its name
    // field: the name is typed once the field shows that it has the keys. Clicks come further apart than a double
    // click, which in the list would open a folder.
    waitFor ("the chooser's name field to have the keys",
             [this, lastClick = std::chrono::steady_clock::time_point()]() mutable
             {
                 if (desktop.showsAnyBetween (outlineOfNameFieldTop, outlineOfNameFieldBottom, isLitColour))
                     return true;

                 if (const auto now = std::chrono::steady_clock::now(); now - lastClick > std::chrono::seconds (1))
                 {
                     desktop.click (nameFieldOfChooser);
                     lastClick = now;
                 }

                 return false;
             });

    desktop.press ("ctrl+a");
    desktop.type (name);

    // The chooser takes in what was typed a moment later, and until then its button may still be off, as it was for
    // the name before: a click on it then does nothing.
    waitFor ("the chooser's button to light up",
             [this] { return desktop.showsAnyBetween (okLabelTopLeft, okLabelBottomRight, isWhite); });

    desktop.click (okButtonOfChooser);
}

void Quilo::answer (const juce::String& title, Answer reply)
{
    waitForWindow (title);

    if (reply == Answer::lastButton)
        desktop.click (lastButtonOfBox);
    else
        desktop.press (reply == Answer::escape ? "Escape" : "Return");
}

void Quilo::close (Answer reply)
{
    waitForWindow (mainWindow);
    desktop.closeWindow();
    answer ("Save before closing?", reply);
}

int Quilo::waitForTheEnd()
{
    waitFor ("the program to end", [this] { return process.outcome().has_value(); });
    return *process.outcome();
}

void Quilo::waitForWindow (const juce::String& title)
{
    waitFor (title.quoted().toStdString(), [&] { return desktop.focusedTitle() == title; });
}

void Quilo::waitUntilLit (const std::string& what, Spot button)
{
    waitFor (what + " to light up", [&] { return isLit (button); });
}

bool Quilo::isLit (Spot button) const
{
    if (desktop.focusedTitle() != mainWindow)
        return false;

    return isLitColour (desktop.colourAt (button));
}
} // namespace bv::test
