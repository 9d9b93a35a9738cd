/*
 * Runs the program's command-line modes as a separate process in a scratch folder, and checks the
 * exit status, the printed text and the files left behind. Most tests go through quilo(), which
 * waits for the end and returns an Outcome. The signal tests hold a RunningQuilo themselves, and
 * several of them stop it after a named file operation, so that the signal arrives at a known
 * point. In an Outcome, a negative status is the signal that ended the run. Tests count files in
 * the folder, so whatever a run leaves there matters to the next check.
 */
#include "Program.h"
#include "cli/Console.h"
#include "support/FullDisk.h"
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace bv::test
{
namespace
{
// A process can hand back one byte of status, so 256 failures would come out as 0, which means
// success. The count is therefore capped at 255.
static_assert (cli::exitStatusForFailures (0) == 0 && cli::exitStatusForFailures (7) == 7
               && cli::exitStatusForFailures (256) == 255);

/** A quiet voice over room noise, speaking in every other second. */
Audio speech (int seconds, int rate)
{
    auto audio = noise (seconds * rate, 0.0005f);

    // With 5 seconds the tone fills the second from 1 to 2 and the one from 3 to 4, so the speech
    // spans 3 seconds with 1 second of room noise on either side.
    for (int start = rate; start < seconds * rate; start += 2 * rate)
        audio.addFrom (0, start, sine (rate, 180.0, 0.05f, rate), 0, 0, rate);

    return audio;
}

/** A 16-bit WAV header that says whatever it is told, and then that many bytes of silence. */
void writeRawWav (const juce::File& file, std::uint32_t rate, std::uint16_t channels, std::uint32_t dataBytes)
{
    juce::MemoryOutputStream header;
    header << "RIFF";
    header.writeInt (static_cast<int> (36 + dataBytes));
    header << "WAVEfmt ";

    // Two words hold a pair of 16-bit fields each, low half first: the format with the channel
    // count, and the bytes per frame with the bits per sample. For 44100 Hz mono that is 88200
    // bytes a second and 2 bytes a frame. The mask keeps a large channel count from spilling into
    // the upper half.
    for (const auto word : { 16u, 1u | std::uint32_t { channels } << 16, rate, 2 * rate * channels,
                             (2u * channels & 0xffff) | 16u << 16 })
        header.writeInt (static_cast<int> (word));

    header << "data";
    header.writeInt (static_cast<int> (dataBytes));

    ASSERT_TRUE (file.replaceWithData (header.getData(), header.getDataSize()));
    // Growing the file fills it with zeros, so even gigabytes of silence need no buffer in memory.
    std::filesystem::resize_file (file.getFullPathName().toStdString(), header.getDataSize() + dataBytes);
}

bool isFinite (const Audio& audio)
{
    // A finite sample minus itself is 0, while NaN or infinity minus itself is NaN, which equals
    // nothing. This counts on largestDifference passing a NaN on.
    return largestDifference (audio, audio) == 0.0f;
}

class HeadlessModes : public testing::Test
{
protected:
    Outcome quilo (std::vector<std::string> arguments) const
    {
        return RunningQuilo (scratch.folder, std::move (arguments)).waitForTheEnd();
    }

    std::string pathOf (const char* name) const { return (scratch / name).getFullPathName().toStdString(); }

    // Counts files directly in the scratch folder. Folders and what is inside them are not
    // counted, which some tests rely on when they put a folder in the way.
    int numFiles (const char* pattern = "*") const
    {
        return scratch.folder.getNumberOfChildFiles (juce::File::findFiles, pattern);
    }

    /** Whether the output is one line that matches a POSIX pattern, in which "#" stands for a digit. */
    static testing::AssertionResult printed (const Outcome& outcome, const juce::String& pattern, int status = 0)
    {
        // The group is needed because a pattern may hold alternatives: without it the final
        // newline would belong to the last one alone. The whole output has to match, so a second
        // line is a failure.
        const testing::Matcher<std::string> line =
            testing::MatchesRegex ("(" + pattern.replace ("#", "[0-9]").toStdString() + ")\n");

        return outcome.status == status && line.Matches (outcome.output) ? testing::AssertionSuccess()
                                                                         : testing::AssertionFailure() << outcome;
    }

    static constexpr auto masterLine = R"(rms=-?#+\.## peak=-?#+\.## floor=-?#+\.## seconds=#+\.#)";
    static constexpr auto exportLine = R"(ok  5\.0 s of audio at 48000 Hz -> 44100 Hz in #+\.# s \(#+x real time\))";

    const ScratchFolder scratch;
    // The scratch folder has to be declared before these two, since both paths are built from it.
    const juce::File input = writeWav (scratch / "in.wav", speech (5, 48000), 48000.0, WavEncoding::pcm24);
    const juce::File output = scratch / "out.wav";
};

TEST_F (HeadlessModes, MasterThenExportTakeARecordingToAcxLevelsAndRate)
{
    ASSERT_TRUE (printed (quilo ({ "--master", "in.wav", "out.wav" }), masterLine));

    const auto renders = scratch.folder.findChildFiles (juce::File::findFiles, false, "*-0001.wav");
    ASSERT_EQ (renders.size(), 1);
    // The output must be a byte for byte copy of the rendered take that the run leaves beside it.
    EXPECT_EQ (bytesOf (output), bytesOf (renders[0]));
    EXPECT_NEAR (juce::Decibels::gainToDecibels (readAudio (output).getRMSLevel (0, 0, 5 * 48000)), -20.5, 2.5);

    EXPECT_TRUE (printed (quilo ({ "--exportwav", "out.wav", "acx.wav" }), exportLine));
    // The tones' rise and decay, which the chain spreads a little, are part of the speech.
    EXPECT_NEAR (readAudio (scratch / "acx.wav").getNumSamples() / 44100.0, 0.75 + 3.0 + 3.5, 0.05);
}

// A second file as large as the first should surprise nobody: the README names each kind that is left.
TEST_F (HeadlessModes, TheReadmeNamesEveryFileThatMasterLeavesBesideItsOutput)
{
    // Cuts out the rest of the README's table row for this mode, up to the end of its line, so
    // that a name mentioned elsewhere in the text does not count.
    const auto row = juce::File (QUILO_README)
                         .loadFileAsString()
                         .fromFirstOccurrenceOf ("| `quilo --master ", false, false)
                         .upToFirstOccurrenceOf ("\n", false, false);
    ASSERT_EQ (quilo ({ "--master", "in.wav", "out.wav" }).status, 0);
    // These are the input, the output, the rendered take and its waveform cache.
    ASSERT_EQ (numFiles(), 4);

    for (const auto& file : scratch.folder.findChildFiles (juce::File::findFiles, false))
        if (file != input && file != output)
        {
            const auto named = juce::String::fromUTF8 ("`\xe2\x80\xa6")
                               + file.getFileName().fromFirstOccurrenceOf ("-", true, false) + "`";
            // The file is looked up by its name from the first hyphen on, so a rendered take must
            // appear in the row with its ending -0001.wav.
            EXPECT_TRUE (row.contains (named)) << named << " is not in: " << row;
        }
}

TEST_F (HeadlessModes, MasterGivesTheSameFileAgainAndOverItsOwnInput)
{
    ASSERT_EQ (quilo ({ "--master", "in.wav", "out.wav", "target=-19" }).status, 0);
    const auto first = bytesOf (output);

    ASSERT_EQ (quilo ({ "--master", "in.wav", "out.wav" }).status, 0);
    // The run without a target shows that the setting has an effect. Without it, the comparison
    // below would also pass if target were ignored.
    EXPECT_NE (bytesOf (output), first);

    ASSERT_EQ (quilo ({ "--master", "in.wav", "in.wav", "target=-19" }).status, 0);
    // Here the input is replaced while being its own source, so it has to be read completely
    // before the new file takes its place. Equal bytes also mean that nothing which varies from
    // run to run may enter the file.
    EXPECT_EQ (bytesOf (input), first);
}

TEST_F (HeadlessModes, PathsAreTakenExactlyAsTheShellPassedThem)
{
    for (const std::string name :
         { "Chapter 3.wav", "\"quoted\".wav", "it's\there.wav", "~old.wav", "caf\xc3\xa9.wav" })
    {
        SCOPED_TRACE (name);
        const std::filesystem::path folder (scratch.folder.getFullPathName().toStdString());

        EXPECT_EQ (quilo ({ "--exportwav", "in.wav", name }).status, 0);
        // The standard library checks the name because it takes it literally, whereas juce::File
        // reads a leading tilde as a home folder.
        EXPECT_TRUE (std::filesystem::exists (folder / name));
        EXPECT_EQ (quilo ({ "--repeatcheck", folder / name }).output,
                   "period 480: 0.00% of the joins are exact repeats\n");
    }
}

TEST_F (HeadlessModes, AMistakeGetsItsSentenceAndStatusAndNothingIsWritten)
{
    const Outcome masterUsage { 1, "usage: --master in.wav out.wav [key=value ...]\n" };
    const Outcome exportUsage { 1, "usage: --exportwav in.wav out.wav\n" };
    const Outcome missing { 2, "cannot read " + pathOf ("missing.wav") + "\n" };

    // Status 1 stands for a mistake in the arguments and 2 for an input that cannot be read, while
    // --repeatcheck reports its troubles with status 0. The period 4294967776 is 2 to the power of
    // 32 plus 480, so cutting it to 32 bits would turn it into the plausible 480. The value 1e999
    // is too large for a double and becomes infinite.
    const std::pair<std::vector<std::string>, Outcome> cases[] {
        { { "--master", "in.wav" }, masterUsage },
        { { "--master", "in.wav", "" }, masterUsage },
        { { "--mastering", "in.wav", "out.wav" }, masterUsage },
        { { "--exportwav", "in.wav" }, exportUsage },
        { { "--master", "in.wav", "out.wav", "--exportwav" }, exportUsage },
        { { "--master", "in.wav", "out.wav", "roll" }, { 1, "roll is not key=value\n" } },
        { { "--master", "in.wav", "out.wav", "Roll=1" }, { 1, "unknown setting Roll\n" } },
        { { "--master", "in.wav", "out.wav", "target=nan" }, { 1, "target=nan is not a finite number\n" } },
        { { "--master", "in.wav", "out.wav", "cAmt=1e999" }, { 1, "cAmt=1e999 is not a finite number\n" } },
        { { "--master", "missing.wav", "out.wav" }, missing },
        { { "--exportwav", "missing.wav", "out.wav" }, missing },
        { { "--peakbench", "missing.wav" }, missing },
        { { "--spacingbench" }, { 2, "cannot read \n" } },
        { { "--repeatcheck" }, { 0, "" } },
        { { "--repeatcheck", "missing.wav" }, { 0, "Could not read missing.wav.\n" } },
        { { "--repeatcheck", "in.wav", "15" }, { 0, "Not a plausible device period.\n" } },
        { { "--repeatcheck", "in.wav", "4294967776" }, { 0, "Not a plausible device period.\n" } },
    };

    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ (quilo (arguments), expected) << testing::PrintToString (arguments);

    // Just the input is left, so no case may create its output or a working file before the
    // arguments and the input have been checked.
    EXPECT_EQ (numFiles(), 1);
}

TEST_F (HeadlessModes, AnOutputThatCannotBeWrittenIsAFailureAndTheOldOneStays)
{
    const auto before = bytesOf (input);

    {
        // The limit lies below the size of either result, so both modes fail midway. The block
        // ends the limit before the next part, which needs a disk that works.
        const FullDisk disk (100000);
        EXPECT_EQ (quilo ({ "--master", "in.wav", "in.wav" }),
                   (Outcome { 3, "The disk stopped accepting the master.\n" }));
        EXPECT_EQ (quilo ({ "--exportwav", "in.wav", "in.wav" }),
                   (Outcome { 3, "The disk stopped accepting the file.\n" }));
        EXPECT_EQ (numFiles(), 1);
    }

    // Here the mastering succeeds, and only the writing of the target fails: the rendered take goes with it.
    ASSERT_TRUE ((scratch / "in.writing.wav/in the way").create());
    // The name the output is first written under is now taken by a folder with something in it,
    // which cannot be removed like an empty one. The input is also the target, so the comparison
    // at the end shows that it survived both failures.
    EXPECT_EQ (quilo ({ "--master", "in.wav", "in.wav" }),
               (Outcome { 3, "Could not write to " + pathOf (".") + "\n" }));
    EXPECT_EQ (numFiles(), 1);

    EXPECT_EQ (bytesOf (input), before);
}

TEST_F (HeadlessModes, AnOutputWhereNoFileCanGoFailsAndLeavesNothing)
{
    ASSERT_TRUE ((scratch / "a folder").createDirectory());
    const auto cannotWrite = [this] (const char* name) { return "Could not write to " + pathOf (name) + "\n"; };

    // A failed run says why, and nothing of a speed; each names the output's folder, not a file of its own.
    const std::pair<std::string, std::string> cases[] {
        { "no such folder/out.wav", cannotWrite ("no such folder") },
        { "a folder", cannotWrite ("a folder") },
        { "/proc/out.wav", "Could not write to /proc\n" },
    };

    for (const auto& [output, sentence] : cases)
    {
        SCOPED_TRACE (output);
        EXPECT_EQ (quilo ({ "--master", "in.wav", output }), (Outcome { 3, sentence }));
        EXPECT_EQ (quilo ({ "--exportwav", "in.wav", output }), (Outcome { 3, sentence }));
        EXPECT_EQ (quilo ({ "--barshot", output }), (Outcome { 3, "" }));

        // The input and the empty folder are the two entries. Folders are counted as well, so a
        // run may not create the missing folder either.
        EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
        EXPECT_EQ ((scratch / "a folder").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

TEST_F (HeadlessModes, AnInputNamedLikeAWorkingFileIsNotWrittenOver)
{
    const auto audio = bytesOf (input);
    const auto likeACache = scratch / "take.bvpeaks";
    const auto likeAnExport = scratch / "out.writing.wav";
    ASSERT_TRUE (input.copyFileTo (likeACache) && input.copyFileTo (likeAnExport));
    ASSERT_TRUE (likeAnExport.createSymbolicLink (scratch / "link.wav", false));

    EXPECT_EQ (quilo ({ "--peakbench", "take.bvpeaks" }).status, 0);
    EXPECT_TRUE (bytesOf (likeACache) == audio);

    EXPECT_EQ (quilo ({ "--exportwav", "link.wav", "out.wav" }).status, 0);
    EXPECT_TRUE (bytesOf (likeAnExport) == audio);
}

TEST_F (HeadlessModes, AFolderWhereTheBenchmarkWouldPutItsCacheIsNotEmptied)
{
    // Creating the file also creates in.bvpeaks as a folder, exactly where the cache of in.wav
    // would go. The benchmark must still succeed and leave the contents alone.
    const auto inside = scratch / "in.bvpeaks/notes.txt";
    ASSERT_TRUE (inside.create() && inside.replaceWithText ("notes"));

    EXPECT_EQ (quilo ({ "--peakbench", "in.wav" }).status, 0);
    EXPECT_EQ (inside.loadFileAsString(), "notes");
}

TEST_F (HeadlessModes, AnOutputThatIsAPipeOrADeviceIsNotReplacedByAFile)
{
    // Nothing reads from this pipe, so a run that opened it for writing would wait without end.
    ASSERT_EQ (::mkfifo (pathOf ("out.wav").c_str(), 0600), 0);
    const auto finished = scratch / "out.writing.wav";

    // The finished file is all that there is of the work, so it stays under its temporary name; the take it came from
    // goes, since the master failed.
    EXPECT_EQ (quilo ({ "--master", "in.wav", "out.wav" }),
               (Outcome { 3, "Wrote the file but could not put it in place.\n" }));
    EXPECT_EQ (readAudio (finished).getNumSamples(), 5 * 48000);
    EXPECT_EQ (numFiles ("*-0001.*"), 0);

    EXPECT_EQ (quilo ({ "--exportwav", "in.wav", "out.wav" }),
               (Outcome { 3, "Wrote the file but could not put it in place.\n" }));
    EXPECT_TRUE (std::filesystem::is_fifo (pathOf ("out.wav")));
    // The second run has to replace the finished file that the first one left under the same
    // temporary name. The length tells them apart: 5 seconds for the master, about 7.25 for the
    // export.
    EXPECT_NEAR (readAudio (finished).getNumSamples() / 44100.0, 0.75 + 3.0 + 3.5, 0.05);
}

TEST_F (HeadlessModes, TheBenchmarksPrintTheirLineAndTidyUp)
{
    // The sizes follow from the input: 5 seconds of 48000 samples at 3 bytes make 720000 bytes,
    // printed as 0.7 MB, and 5 seconds are 0.08 minutes, printed as 0.1.
    EXPECT_TRUE (printed (quilo ({ "--peakbench", "in.wav" }),
                          R"(0\.7 MB take: pyramid built from the audio in #+ ms, read back from the cache in #+ ms )"
                          R"(\(#+x\), cache is 0\.0 MB \(2\.##% of the take\))"));

    const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory);
    EXPECT_TRUE (printed (quilo ({ "--spacingbench", "in.wav" }),
                          R"(0\.1 min chapter: one notch of the spacing wheel takes #+ ms on average, worst #+ ms)"));
    EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*bv-bench"), 0);
}

TEST_F (HeadlessModes, DamagedInputEndsInASentenceOrAFiniteResult)
{
    const auto withSamples = [this] (const char* name, std::initializer_list<float> values)
    {
        auto audio = speech (2, 48000);
        // Sample 50000 lies in the second with the tone, so the odd values sit in the middle of
        // speech and cannot be trimmed away as a pause.
        std::ranges::copy (values, audio.getWritePointer (0, 50000));
        writeWav (scratch / name, audio, 48000.0);
    };

    using Limits = std::numeric_limits<float>;
    withSamples ("not finite.wav", { Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity() });
    withSamples ("enormous.wav", { Limits::max(), Limits::lowest(), 4.0e9f, -4.0e9f });

    (scratch / "empty.wav").create();
    (scratch / "text.wav").replaceWithText ("It was a dark and stormy night.");
    (scratch / "half a header.wav").replaceWithData (bytesOf (input).getData(), 30);
    (scratch / "truncated.wav").replaceWithData (bytesOf (input).getData(), 100001);
    writeRawWav (scratch / "no samples.wav", 44100, 1, 0);
    writeRawWav (scratch / "no rate.wav", 0, 1, 1000);
    writeRawWav (scratch / "absurd rate.wav", 2000000000, 1, 1000);
    writeRawWav (scratch / "lowest rate.wav", 1000, 1, 10000);
    writeRawWav (scratch / "no channels.wav", 44100, 0, 1000);
    writeRawWav (scratch / "absurd channels.wav", 44100, 30000, 600000);

    // Status 2 means that the file could not be opened as audio. A valid header without samples
    // gets 3 instead, because the input is readable but there is nothing to write. A truncated
    // file is still used as far as it goes.
    const std::pair<const char*, int> cases[] {
        { "not finite.wav", 0 },    { "enormous.wav", 0 },    { "empty.wav", 2 },       { "text.wav", 2 },
        { "half a header.wav", 2 }, { "truncated.wav", 0 },   { "no samples.wav", 3 },  { "no rate.wav", 2 },
        { "absurd rate.wav", 2 },   { "lowest rate.wav", 0 }, { "no channels.wav", 2 }, { "absurd channels.wav", 2 },
    };

    for (const auto& [name, status] : cases)
    {
        const auto before = bytesOf (scratch / name);

        for (const auto* mode : { "--master", "--exportwav" })
        {
            const auto outcome = quilo ({ mode, name, "out.wav" });
            SCOPED_TRACE (testing::Message() << mode << " " << name << ": " << outcome);

            EXPECT_TRUE (printed (outcome, status == 0 ? "ok  .*|" + juce::String (masterLine) : ".+", status));
            // The output is deleted after each mode, so a file found here was made by this run and
            // a missing one was not simply removed earlier.
            EXPECT_TRUE (status == 0 ? isFinite (readAudio (output)) : ! output.exists());
            output.deleteFile();
        }

        // The benchmarks must cope with whatever can be opened, including the file with no
        // samples, on which the other modes fail.
        if (status != cli::unreadableInput)
        {
            EXPECT_EQ (quilo ({ "--peakbench", name }).status, 0) << name;
            EXPECT_EQ (quilo ({ "--spacingbench", name }).status, 0) << name;
        }

        EXPECT_TRUE (std::ranges::equal (bytesOf (scratch / name), before)) << name;
    }
}

TEST_F (HeadlessModes, AbsurdButFiniteSettingsGiveAFiniteMaster)
{
    // The value 1e308 is finite as a double, so it passes the check on settings, but doubling it
    // already gives infinity and it is far beyond the range of a float. The expected line has room
    // for digits alone, so a printed nan or inf fails the match.
    for (const std::string value : { "=1e308", "=-1e308" })
    {
        std::vector<std::string> arguments { "--master", "in.wav", "out.wav", "roll=1", "deess=1" };

        for (const auto* key :
             { "rollHz", "dcAmt", "nrDb", "deessHz", "deessAmt", "gLevel", "gAmt", "target", "ceiling" })
            arguments.push_back (key + value);

        EXPECT_TRUE (printed (quilo (arguments), masterLine)) << value;
    }
}

TEST_F (HeadlessModes, CtrlCEndsAModeAndTheTargetIsUntouched)
{
    // Hours of silence, which take no room on the disk.
    writeRawWav (scratch / "long.wav", 44100, 1, 2000000000);
    const auto before = bytesOf (input);

    const struct
    {
        const char* mode;
        const char* madeOnTheWay;
    } cases[] { { "--master", "*-0001.wav" }, { "--exportwav", "in.writing.wav" } };

    for (const auto& [mode, madeOnTheWay] : cases)
        for (const auto signal : { SIGINT, SIGTERM, SIGHUP })
        {
            SCOPED_TRACE (testing::Message() << mode << " ended by signal " << signal);
            RunningQuilo running (scratch.folder, { mode, "long.wav", "in.wav" });

            const auto partialBytes = [&]
            {
                const auto made = scratch.folder.findChildFiles (juce::File::findFiles, false, madeOnTheWay);
                return made.isEmpty() ? int64 { 0 } : made[0].getSize();
            };

            // Waits until the run has written 1 MiB, so that the signal meets it in the middle of
            // its work. The shift binds tighter than the comparison. After about a minute the wait
            // gives up, and the check below then fails if nothing was written.
            for (int waitedMs = 0; partialBytes() < 1 << 20 && waitedMs < 60000; ++waitedMs)
                juce::Thread::sleep (1);

            EXPECT_GT (partialBytes(), 0);
            running.send (signal);
            // The run has to die of the signal itself, not exit with a status of its own, so that
            // a calling shell can tell it was interrupted.
            EXPECT_EQ (running.waitForTheEnd(), (Outcome { -signal, "" }));
            EXPECT_EQ (bytesOf (input), before);

            // What it had made on the way went with it.
            EXPECT_EQ (numFiles(), 2);
        }
}

TEST_F (HeadlessModes, ASignalEndsARunInFailureOnlyWhileTheEarlierOutputStands)
{
    const juce::MemoryBlock earlier ("earlier", 7);
    const auto wrote = [this] (const char* name) { return "wrote " + juce::String (pathOf (name)); };

    // Putting the output in place by renaming it is the point of no return. A signal before it
    // ends the run and keeps the earlier output, while a signal after it comes too late, and the
    // run must finish, print its line and succeed.
    const struct
    {
        std::vector<std::string> arguments;
        const char* output;
        std::pair<std::string, std::string> heldAfter;
        bool inPlace; ///< Whether the output is in place by then, so that the run must succeed.
        juce::String line;
        int files;
    } cases[] {
        // Measuring the finished export is work still to do, and the export goes on only once the signal has been seen.
        { { "--exportwav", "in.wav", "out.wav" },
          "out.wav",
          { "read+gone", pathOf ("out.writing.wav") },
          false,
          exportLine,
          2 },
        { { "--exportwav", "in.wav", "out.wav" }, "out.wav", { "rename", pathOf ("out.wav") }, true, exportLine, 2 },
        { { "--master", "in.wav", "out.wav" }, "out.wav", { "rename", pathOf ("out.wav") }, true, masterLine, 4 },
        { { "--barshot", "out.png" }, "out.png", { "rename", pathOf ("out.png") }, true, wrote ("out.png"), 2 },
    };

    for (const auto& c : cases)
        for (const auto signal : { SIGINT, SIGTERM, SIGHUP })
        {
            SCOPED_TRACE (testing::Message() << c.arguments[0] << " ended by signal " << signal << " after "
                                             << c.heldAfter.first << " " << c.heldAfter.second);
            const auto output = scratch / c.output;
            ASSERT_TRUE (output.replaceWithData (earlier.getData(), earlier.getSize()));

            RunningQuilo running (scratch.folder, c.arguments, RunningQuilo::heldAfter ({ c.heldAfter }));
            ASSERT_TRUE (running.waitUntilHeld());
            // The signal is sent while the run is held. Letting it go on first would let it finish
            // before the signal came.
            running.send (signal);
            running.goOn();
            const auto outcome = running.waitForTheEnd();

            if (c.inPlace)
            {
                EXPECT_TRUE (printed (outcome, c.line));
                EXPECT_NE (bytesOf (output), earlier);
                EXPECT_EQ (numFiles(), c.files);
            }
            else
            {
                EXPECT_EQ (outcome, (Outcome { -signal, "" }));
                EXPECT_EQ (bytesOf (output), earlier);
                EXPECT_EQ (numFiles(), 2);
            }

            // The next round counts files again, so it has to start with nothing but the input.
            for (const auto& file : scratch.folder.findChildFiles (juce::File::findFiles, false))
                if (file != input)
                    file.deleteFile();
        }
}

TEST_F (HeadlessModes, ASecondCtrlCOrKillCutsTheTidyingShortAndASecondHangUpDoesNot)
{
    const auto writing = pathOf ("out.writing.wav");
    writeWav (scratch / "long.wav", speech (30, 48000), 48000.0, WavEncoding::pcm24);

    const struct
    {
        // The first signal is SIGINT in each round. A second SIGINT or SIGTERM ends the run at
        // once with the rendered take and its cache still there, while SIGHUP is ignored, so that
        // the tidying finishes and the run ends by the first signal.
        int second, endedBy, renderedFilesLeft;
    } cases[] { { SIGINT, SIGINT, 2 }, { SIGTERM, SIGTERM, 2 }, { SIGHUP, SIGINT, 0 } };

    for (const auto& [second, endedBy, left] : cases)
    {
        SCOPED_TRACE (testing::Message() << "second signal " << second);
        // The run is held twice: once after creating the output under its temporary name, and once
        // after removing it, which is when the tidying has begun but is not complete.
        RunningQuilo running (scratch.folder, { "--master", "long.wav", "out.wav" },
                              RunningQuilo::heldAfter ({ { "create", writing }, { "remove", writing } }));

        // Mastered, and beginning the output: there are the rendered take, its waveform cache and the output to remove,
        // which the signal reaches long before half a minute of audio is written.
        ASSERT_TRUE (running.waitUntilHeld());
        running.send (SIGINT);
        running.goOn();

        // The output has gone first, being the newest.
        ASSERT_TRUE (running.waitUntilHeld());
        running.send (second);
        running.goOn();

        EXPECT_EQ (running.waitForTheEnd(), (Outcome { -endedBy, "" }));
        EXPECT_EQ (numFiles ("*-0001.*"), left);
        // The output is gone in all three rounds, because it was removed before the second signal
        // was sent.
        EXPECT_EQ (numFiles ("out*"), 0);

        for (const auto& file : scratch.folder.findChildFiles (juce::File::findFiles, false, "*-0001.*"))
            file.deleteFile();
    }
}

TEST_F (HeadlessModes, WhatSomebodyPutsWhereARunRemovedItsOwnFolderIsLeftAlone)
{
    const auto temporary = scratch / "temporary";
    ASSERT_TRUE (temporary.createDirectory());
    const auto benchFolder = temporary.getFullPathName().toStdString() + "/*bv-bench";

    auto environment = RunningQuilo::heldAfter ({ { "mkdir", benchFolder }, { "rmdir", benchFolder } });
    // A temporary folder inside the scratch folder keeps other programs' files out of the search,
    // so the one folder found there is the benchmark's.
    environment.emplace_back ("TMPDIR", temporary.getFullPathName().toStdString());
    RunningQuilo running (scratch.folder, { "--spacingbench", "in.wav" }, environment);

    ASSERT_TRUE (running.waitUntilHeld());
    // The path has to be noted at the first stop, since the folder no longer exists at the second.
    const auto folders = temporary.findChildFiles (juce::File::findDirectories, false);
    ASSERT_EQ (folders.size(), 1);
    running.goOn();

    // The benchmark has removed its folder, and is about to say what it measured.
    ASSERT_TRUE (running.waitUntilHeld());
    const auto theirs = folders[0].getChildFile ("theirs.txt");
    // Somebody else's folder now has the very path that the run used. The tidying after the signal
    // must not act on that path any more, so a run has to forget a folder once it has removed it.
    ASSERT_TRUE (folders[0].createDirectory() && theirs.replaceWithText ("theirs"));
    running.send (SIGINT);
    running.goOn();

    EXPECT_EQ (running.waitForTheEnd(), (Outcome { -SIGINT, "" }));
    EXPECT_EQ (theirs.loadFileAsString(), "theirs");
}

TEST_F (HeadlessModes, CtrlCInTheSelfCheckTakesItsScratchFoldersWithIt)
{
    const auto temporary = scratch / "temporary";
    ASSERT_TRUE (temporary.createDirectory());
    RunningQuilo running (scratch.folder, { "--selftest" },
                          { { "TMPDIR", temporary.getFullPathName().toStdString() } });

    // The signal is of use only after the self-check has made a folder, so this polls for one, for
    // about a minute at most.
    for (int waitedMs = 0; temporary.getNumberOfChildFiles (juce::File::findDirectories) == 0 && waitedMs < 60000;
         ++waitedMs)
        juce::Thread::sleep (1);

    ASSERT_EQ (temporary.getNumberOfChildFiles (juce::File::findDirectories), 1);
    running.send (SIGINT);

    // The status alone is compared, because the self-check may have printed something before the
    // signal arrived.
    EXPECT_EQ (running.waitForTheEnd().status, -SIGINT);
    EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (HeadlessModes, ThePeakBenchmarkLeavesTheCacheThatTheReadmeNames)
{
    const auto row = juce::File (QUILO_README)
                         .loadFileAsString()
                         .fromFirstOccurrenceOf ("| `quilo --peakbench ", false, false)
                         .upToFirstOccurrenceOf ("\n", false, false);
    // The README gives its example for a take named take.wav, so the input is copied to that name,
    // which makes three files together with the cache.
    ASSERT_TRUE (input.copyFileTo (scratch / "take.wav"));

    ASSERT_EQ (quilo ({ "--peakbench", "take.wav" }).status, 0);
    EXPECT_EQ (numFiles(), 3);
    EXPECT_TRUE ((scratch / "take.bvpeaks").existsAsFile());
    EXPECT_TRUE (row.contains ("`take.bvpeaks`")) << row;
}
} // namespace
} // namespace bv::test
