/*
 * Checks that files are replaced whole or not at all, and that what a run has made can be removed
 * again. A replacement is written under the name from `writingFileFor` and then put in the
 * target's place, so the tests fill the disk, lay links in the way and count what is left in the
 * folder. The last two tests follow what is noted while a `madeFiles::Recording` lasts: writing a
 * new file adds its name, while removal, `forget` or a replacement by another file takes it off.
 */
#include "platform/AudioFileWriter.h"
#include "platform/FileReplacement.h"
#include "platform/MadeFiles.h"

#include "support/FullDisk.h"
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bv::test
{
TEST (FileReplacement, TextIsUtf8WithOneCarriageReturnALine)
{
    const ScratchFolder scratch;
    // JUCE takes a path that begins with a tilde for an absolute one, hence the `./`.
    const auto target = scratch / "./~notes.txt";

    ASSERT_TRUE (replaceFileWithText (target, "a much longer earlier text"));
    ASSERT_TRUE (replaceFileWithText (target, juce::String::fromUTF8 ("é\nb\r\n")));

    // The 7 bytes are 2 for the é, 2 for its line end, 1 for the b and 2 for the last line end.
    // The bare line feed gains a carriage return, and the one that has it gets no second.
    EXPECT_EQ (bytesOf (target), juce::MemoryBlock ("é\r\nb\r\n", 7));
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (FileReplacement, AFullDiskLeavesTheOldFileAndNoDebris)
{
    const ScratchFolder scratch;
    const auto target = scratch / "settings.json";
    ASSERT_TRUE (replaceFileWithText (target, "old"));

    for (const auto& [size, room] : { std::pair (100, 0), { 100, 99 }, { 200'000, 70'000 }, { 200'000, 199'999 } })
    {
        const auto text = juce::String::repeatedString ("x", size);
        // The temporary `FullDisk` lasts to the end of this statement, so the disk is full during
        // the replacement and has room again when the results are read.
        const auto replaced = (FullDisk (room), replaceFileWithText (target, text));

        EXPECT_FALSE (replaced) << room;
        EXPECT_EQ (target.loadFileAsString(), "old");
        EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFiles), 1);
    }
}

TEST (FileReplacement, NothingIsWrittenThroughALinkThatLiesInTheWay)
{
    namespace fs = std::filesystem;
    using Link = void (*) (const fs::path&, const fs::path&);
    const auto pathOf = [] (const juce::File& file) { return fs::path (file.getFullPathName().toStdString()); };

    // A folder from elsewhere may hold such a link under the name that a save writes first, or under the file's own.
    for (const auto& [link, linkAtTemporaryName] : { std::pair<Link, bool> (fs::create_symlink, true),
                                                     { fs::create_hard_link, true },
                                                     { fs::create_symlink, false } })
    {
        const ScratchFolder scratch;
        const auto victim = scratch / "elsewhere.txt";
        const auto target = scratch / "chapter.json";
        ASSERT_TRUE (victim.replaceWithText ("precious"));
        link (pathOf (victim), pathOf (linkAtTemporaryName ? writingFileFor (target) : target));

        // `replaceFileWithText` meets the link under its temporary name, `writeTextFile` under the
        // target's own; opening either name as it stands would write into the victim.
        const auto written = linkAtTemporaryName ? replaceFileWithText (target, "new") : writeTextFile (target, "new");

        EXPECT_TRUE (written);
        EXPECT_EQ (victim.loadFileAsString(), "precious");
        EXPECT_EQ (target.loadFileAsString(), "new");
        EXPECT_FALSE (target.isSymbolicLink());
    }
}

TEST (AudioFileWriter, AFileIsWholeOrGoneWhereverTheDiskFills)
{
    const ScratchFolder scratch;
    const auto audio = noise (50'001, 0.5f);
    const auto wholeBytes = writeWav (scratch / "whole.wav", audio, 44100.0, WavEncoding::pcm24).getSize();

    // 50 bytes end within the header, and of these sizes only the full one lets the file be
    // finished.
    for (const auto room : { int64 { 0 }, int64 { 50 }, wholeBytes / 2, wholeBytes - 2, wholeBytes - 1, wholeBytes })
    {
        const auto file = scratch / "out.wav";
        auto finished = false;

        {
            // Declared before the writer, so the disk is still full when the writer is destroyed.
            const FullDisk disk (room);
            AudioFileWriter writer (file, 44100.0, 1, WavEncoding::pcm24);
            // The result is ignored because `finish` has to report a failed write as well.
            std::ignore = writer.write (audio, 0, audio.getNumSamples());
            finished = writer.finish();
        }

        EXPECT_EQ (finished, room == wholeBytes) << room;
        EXPECT_EQ (file.exists(), finished) << room;
    }
}

TEST (MadeFiles, WhatARunMadeGoesAndWhatItReplacedStays)
{
    const ScratchFolder scratch;
    const auto names = [&]
    {
        juce::StringArray found;

        for (const auto& file : scratch.folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            found.add (file.getRelativePathFrom (scratch.folder) + "="
                       + (file.isDirectory() ? "" : file.loadFileAsString()));

        found.sort (false);
        return found.joinIntoString (" ");
    };

    ASSERT_TRUE (replaceFileWithText (scratch / "settings.json", "earlier")
                 && (scratch / "a folder").createDirectory());
    const auto made = [&] (const char* name, const char* text) { return replaceFileWithText (scratch / name, text); };

    {
        const madeFiles::Recording recording;
        // `new.png` is the run's own even when written twice, so it goes; `settings.json` was
        // there before, so it stays with its later text.
        ASSERT_TRUE (made ("new.png", "first") && made ("new.png", "second") && made ("settings.json", "later"));
        ASSERT_TRUE (writeTextFile (scratch / "half.wav", "half") && writeTextFile (scratch / "whole.wav", "whole"));
        ASSERT_FALSE (putInPlace (scratch / "whole.wav", scratch / "a folder"));

        const auto takes = scratch / "takes";
        // Noted before it exists, the folder goes with all that is in it, even the take that JUCE
        // writes there directly.
        madeFiles::noteFolder (takes);
        ASSERT_TRUE (takes.createDirectory());
        ASSERT_TRUE (takes.getChildFile ("take1.wav").replaceWithText ("voice"));

        // Replaced, the settings are the only ones there are; the file that could not be moved is finished work.
        madeFiles::removeAll();
        EXPECT_EQ (names(), "a folder= settings.json=later whole.wav=whole");

        // What the run makes after that is its result, and stays when the recording ends.
        ASSERT_TRUE (made ("after.png", "kept"));
    }

    ASSERT_TRUE (made ("unrecorded.png", "kept"));
    madeFiles::removeAll();
    EXPECT_EQ (names(), "a folder= after.png=kept settings.json=later unrecorded.png=kept whole.wav=whole");
}
TEST (MadeFiles, ANameThatTheRunHasGivenUpIsNoLongerItsToRemove)
{
    const ScratchFolder scratch;
    const madeFiles::Recording recording;

    // Each of these made a file and then removed it, kept it or had another put in its place.
    const auto settings = scratch / "settings.json";
    const auto failedReplacement = writingFileFor (settings);
    // The callback's false makes the replacement fail after its temporary file was opened, and
    // that file is removed.
    ASSERT_FALSE (replaceFile (settings, failedReplacement, [] (OutputFile&) { return false; }));

    const auto unfinishedTake = scratch / "take.wav";
    {
        const AudioFileWriter unfinished (unfinishedTake, 44100.0, 1, WavEncoding::pcm24);
        ASSERT_TRUE (unfinished.openedOk());
    }

    const auto kept = scratch / "kept";
    madeFiles::noteFolder (kept);
    ASSERT_TRUE (kept.createDirectory() && writeTextFile (kept.getChildFile ("notes.txt"), "notes"));
    madeFiles::forget (kept);

    const auto replaced = scratch / "out.wav";
    const auto unrecorded = scratch / "moved by hand.wav";
    // `out.wav` counts as made by the run until a file that does not takes its name.
    ASSERT_TRUE (writeTextFile (replaced, "made") && writeTextFile (unrecorded, "moved"));
    madeFiles::forget (unrecorded);
    ASSERT_TRUE (putInPlace (unrecorded, replaced));

    // Somebody else's files since.
    ASSERT_TRUE (failedReplacement.replaceWithText ("theirs") && unfinishedTake.replaceWithText ("theirs"));

    // Had any of those names stayed noted, a file that is no longer the run's would be deleted
    // here.
    madeFiles::removeAll();
    EXPECT_EQ (failedReplacement.loadFileAsString(), "theirs");
    EXPECT_EQ (unfinishedTake.loadFileAsString(), "theirs");
    EXPECT_EQ ((kept.getChildFile ("notes.txt")).loadFileAsString(), "notes");
    EXPECT_EQ (replaced.loadFileAsString(), "moved");
}
} // namespace bv::test
