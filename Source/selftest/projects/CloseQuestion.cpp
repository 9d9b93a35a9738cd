/*
 * Drives the three-way question with scripted answers, and looks for expected passages in the
 * program's own source text. theCloseQuestion runs askThreeWay for both button orders and expects
 * exactly one action to run for each answer. closingAndOpeningInTheSource reads the window's
 * source once and hands it to two groups of checks. Those compare literal text, indentation
 * included, so rewording or reformatting the quoted code can fail them even when it behaves as
 * before.
 */
#include "selftest/fixtures/SourceText.h"
#include "selftest/projects/UsersDisk.h"
#include "ui/controls/Boxes.h"

// The question that stands between a narrator and losing their work, and the ways out of and into a project.

namespace bv::selftest
{
namespace
{
/** The place of each answer's button. Dismissing the box means `stay`. */
struct ButtonOrder
{
    const char* label;
    int save, stay, discard;
};

// Places count from zero. In the Windows order discard is button 1 and stay is button 2, the other
// way round from the Mac. theQuestionIsAsked expects the same two orders in the window's source,
// so a change of order has to be made in both.
constexpr ButtonOrder closeOrders[] = { { "Mac order", 0, 1, 2 }, { "Windows order", 0, 2, 1 } };

/** The places of the actions that run when the question is asked and its box reports `result`. */
std::vector<int> actionsRunBy (int result, const ButtonOrder& order)
{
    std::vector<int> ran;
    // One slot for each button. The three places of an order must be 0, 1 and 2 in some order, or
    // a slot would stay empty.
    std::array<std::function<void()>, 3> actions;

    for (const auto place : { order.save, order.stay, order.discard })
        actions[static_cast<std::size_t> (place)] = [&ran, place] { ran.push_back (place); };

    // Has to be in place before the question is asked, since it answers the box in the narrator's
    // stead. The actions write to the local `ran`, so they must have run by the time askThreeWay
    // returns.
    const ScopedBoxHandler answer ([result] (const Box& box) { box.close (result, BoxNumbering::fromZero); });
    askThreeWay (juce::MessageBoxIconType::QuestionIcon, {}, {}, {}, actions, order.stay);
    return ran;
}

void theQuestionIsAsked (Report& report, const SourceText& window)
{
    report.check (window.methodText ("bool MainComponent::askBeforeQuitting")
                      .containsAll ({ R"({ "Save", "Cancel", "Close without saving" })", "{ save, stay, discard }, 1",
                                      R"({ "Save", "Close without saving", "Cancel" })", "{ save, discard, stay }, 2",
                                      "deleted" }),
                  "(read from source) the close question is Save / Close without saving / Cancel, in each platform's "
                  "order, and says what Close deletes");
    report.check (! window.contains ("only Save writes first"),
                  "(read from source) the wrong comment beside the old question is gone");

    const auto application = SourceText::read (".", "Main.cpp");
    // The end marker includes its indentation and line break, so it matches the quit() that ends
    // the method and not the one inside the lambda.
    const auto quitRequest = application.between ("void systemRequestedQuit() override", "        quit();\n    }");
    const auto closeButton = application.between ("void closeButtonPressed()", "private:");
    // The close button has to reach the question by way of systemRequestedQuit. If it also asked
    // by itself, the narrator would be asked twice.
    report.check (quitRequest.contains ("if (main->askBeforeQuitting ([] { juce::JUCEApplication::quit(); }))\n"
                                        "                    return;")
                      && closeButton.contains ("systemRequestedQuit();")
                      && ! closeButton.contains ("askBeforeQuitting"),
                  "(read from source) the close button, File > Quit and the Mac's Quit all ask it");

    report.check (
        window.methodText ("MainComponent::~MainComponent()")
            .containsAll ({ "if (leaving == Leaving::keep)", "autosave (true);", "projectfiles::discardSession" }),
        "(read from source) only a close with nothing to lose puts the session away as before; Save and Close "
        "without saving discard it");
}

void theTwoOpens (Report& report, const SourceText& window)
{
    const auto fileMenu = window.between ("case 0:   // File", "case 1:   // Edit");
    // Raw strings keep their backslashes, so these match the escapes as they are spelled in the
    // source, not the character they produce.
    report.check (
        fileMenu.hasInOrder ({ "Open Project File", "Open Audio File", "Save a flat copy" })
            && ! fileMenu.contains (R"(("Open\xe2\x80\xa6"))")
            && fileMenu.containsAll (
                { R"(add (fileOpenProject, juce::String::fromUTF8 ("Open Project File\xe2\x80\xa6"), ready);)",
                  R"(add (fileOpen, juce::String::fromUTF8 ("Open Audio File\xe2\x80\xa6"), ready);)" }),
        "(read from source) the File menu starts Open Project File..., Open Audio File..., both greyed "
        "exactly as Open was");

    report.check (
        window.methodText ("void MainComponent::chooseAndOpenProject")
            .containsAll (
                { "juce::FileBrowserComponent::canSelectFiles", "juce::FileBrowserComponent::canSelectDirectories" }),
        "(read from source) Open Project File's window can choose files as well as folders -- the Mac treats a "
        ".quiloproj as a package, and enables one only then");

    report.check (
        window.methodText ("bool MainComponent::isInterestedInFileDrag").contains ("projectfiles::isProjectFolder")
            && window.methodText ("void MainComponent::filesDropped").contains ("openProjectFolder"),
        "(read from source) a project folder dropped on the window opens as the project");
}
} // namespace

void theCloseQuestion (Report& report)
{
    for (const auto& order : closeOrders)
    {
        auto allRight = true;

        // Goes one past each end: -1 and 3 are no button and must run stay. In the Windows order
        // they give { 2 }, while 0, 1 and 2 give { 0 }, { 1 } and { 2 }.
        for (int result = -1; result <= 3; ++result)
        {
            const auto isAButton = juce::isPositiveAndBelow (result, 3);
            // Comparing whole vectors also catches an answer that runs no action, or two. &= does
            // not short-circuit, so the remaining results are still tried after a failure.
            allRight &= report.require (actionsRunBy (result, order) == std::vector { isAButton ? result : order.stay },
                                        fillIn ("{}: button {} did the wrong thing", { order.label, result }));
        }

        report.check (allRight, "{}: each button does its own thing, and anything else is Cancel", order.label);
    }
}

void closingAndOpeningInTheSource (Report& report)
{
    if (! sourcesAreAtHand (report))
        return;

    const auto window = SourceText::read ("window");
    theQuestionIsAsked (report, window);
    theTwoOpens (report, window);
}
} // namespace bv::selftest
