/*
 * Checks that a dialog's button number is turned into the right answer under both numbering
 * schemes, whatever platform the test runs on. Each row of the platform table is tried twice:
 * answerOfBox() is asked directly, then a real two-way question is closed with the same number to
 * see which callback runs. The remaining checks search the window's source text and run only when
 * the sources are at hand.
 */
#include "selftest/Groups.h"

#include "selftest/fixtures/SourceText.h"
#include "ui/controls/Boxes.h"

// Platforms number a box's buttons differently, and reading the number wrongly turns "Save" into "Don't".

namespace bv::selftest
{
namespace
{
struct Platform
{
    const char* label;
    BoxNumbering numbering;
    int firstResult, secondResult; ///< What the box reports for each button.
};

// The same number means opposite things in the two rows: 1 is the second button when counting from
// zero, but the first under the remap, where the last button reports 0.
constexpr Platform platforms[] = {
    { "macOS and Windows (the raw index)", BoxNumbering::fromZero, 0, 1 },
    { "Linux (AlertWindow's remap)", BoxNumbering::fromOne, 1, 0 },
};

/** Asks a real question, closes its box with that result, and lists the answers that ran. */
juce::StringArray answersRunFor (int result, BoxNumbering numbering)
{
    juce::StringArray ran;
    const auto first = [&ran] { ran.add ("first"); };
    const auto second = [&ran] { ran.add ("second"); };

    // The handler has to be in place before the question is asked, since it is what closes the
    // box. The answers write to a local by reference, so they must have run by the time
    // askTwoWay() returns.
    const ScopedBoxHandler press ([=] (const Box& box) { box.close (result, numbering); });
    askTwoWay (juce::MessageBoxIconType::QuestionIcon, "Which?", {}, "First", "Second", first, second);
    return ran;
}

void checkButtonsOn (Report& report, const Platform& platform)
{
    const auto readsAs = [&] (int result) { return answerOfBox (result, platform.numbering, 2, 1); };

    report.check (readsAs (platform.firstResult) == 0 && readsAs (platform.secondResult) == 1,
                  "{}: first reads as first, second as second", platform.label);
    // The whole list is compared, so an answer that runs twice, or both answers running, fails as
    // well as the wrong one.
    report.check (answersRunFor (platform.firstResult, platform.numbering) == juce::StringArray ("first"),
                  "{}, the first button runs the first answer, once", platform.label);
    report.check (answersRunFor (platform.secondResult, platform.numbering) == juce::StringArray ("second"),
                  "{}, the second button runs the second answer, once", platform.label);
}

void checkTheWindowsSource (Report& report, const SourceText& window)
{
    report.check (! window.contains ("result ==") && ! window.contains ("result !="),
                  "(read from source) nothing reads a dialog's result directly");

    const auto question = window.methodText ("bool MainComponent::askBeforeQuitting");
    report.check (
        question.count ("askThreeWay (") == 2 && ! question.contains ("askTwoWay")
            && question.count (R"({ "Save", )") == 2,
        "(read from source) the close question goes through askThreeWay, Save first, in both platforms' orders");

    const auto opening = window.methodText ("void MainComponent::openFile");
    // A comparison also contains the text of an assignment, so comparisons are counted and taken
    // off: five matches of which two are comparisons leave three assignments.
    const auto renames = window.count ("openName =") - window.count ("openName ==");
    // The isEmpty() test matters because an empty method text contains no assignment and would
    // otherwise pass.
    report.check (
        renames == 3 && ! opening.isEmpty() && ! opening.contains ("openName ="),
        "(read from source) the title is set only by the title editor, by loading a saved session or project, "
        "and by Save naming a chapter nobody had named -- opening a file does not rename anything: {} site(s)",
        renames);
}
} // namespace

void quitDialogAndTitle (Report& report)
{
    for (const auto& platform : platforms)
        checkButtonsOn (report, platform);

    if (sourcesAreAtHand (report))
        checkTheWindowsSource (report, SourceText::read ("window"));
}
} // namespace bv::selftest
