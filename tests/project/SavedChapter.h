#pragma once

#include "project/ChapterFile.h"

#include "support/ScratchFolder.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

namespace bv::test
{
/** A chapter of one take, autosaved in a session folder. */
struct SavedChapter : testing::Test
{
    void SetUp() override
    {
        appendAudio (chapter, session.getChildFile ("take1.wav"), noise (5000, 0.5f));
        ASSERT_TRUE (saveChapter (chapter, session, "First", error)) << error;
    }

    /** The title and the length of the chapter in a folder, or why it does not open. */
    static juce::String describe (const juce::File& folder)
    {
        Chapter loaded;
        juce::String title, failure;
        return loadChapter (loaded, folder, title, failure) ? title + " " + juce::String (loaded.length()) : failure;
    }

    const ScratchFolder projects;
    const juce::File session = projects / "Session.quiloproj";
    Chapter chapter;
    juce::String error;
};
} // namespace bv::test
