/*
 * Checks that the text returned by rendering a pending repair is the failure's own sentence, or
 * empty when there was none or the render succeeded.
 */
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"
#include "window/EditBarVisit.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
// A render function has no parameter for test data, so the sentence goes in and the proof of a
// call comes out through these variables.
juce::String lastSentence;
bool rendered = false;

bool failing (Chapter&, const juce::File&, int64, int64, double, juce::String& error)
{
    error = lastSentence;
    return false;
}

bool succeeding (Chapter&, const juce::File&, int64, int64, double, juce::String&)
{
    rendered = true;
    return true;
}
} // namespace

TEST (EditBarVisit, ARenderTellsTheNarratorOnlyWhatItsFailureHadToSay)
{
    const struct
    {
        DialRepairs::Render render;
        const char* sentence;
    } cases[] { { failing, "The disk stopped accepting the edit." }, { failing, "" }, { succeeding, "" } };

    ScratchFolder scratch;
    Chapter chapter;
    appendAudio (chapter, scratch / "take.wav", noise (44100, 0.5f));

    for (const auto& c : cases)
    {
        lastSentence = c.sentence;
        EditBarVisit visit (chapter, scratch.folder, { 1000, 20000 }, { .denoise = c.render });

        // Leaves a repair pending, without which there would be nothing to render.
        ASSERT_TRUE (visit.strengthenDenoise());
        EXPECT_EQ (visit.renderPendingRepair(), juce::String (c.sentence));
    }

    // The success case expects an empty text, which a render that never ran would give too.
    EXPECT_TRUE (rendered);
}
} // namespace bv::test
