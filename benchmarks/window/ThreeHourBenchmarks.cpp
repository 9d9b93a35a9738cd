/*
 * Walks one window through a day's work on a long chapter: opening, drawing, editing, recording,
 * mastering, exporting and recovering. The steps run in a fixed order on shared state, each
 * building on the chapter that the last one left. Short steps are held to a limit for what feels
 * instant, while long ones are only reported. All the while the slowest frame during background
 * jobs is kept, and at the end it is noted along with the peak of memory.
 */
#include "benchmarks/support/EditList.h"
#include "benchmarks/support/Memory.h"
#include "benchmarks/support/Narration.h"
#include "benchmarks/support/Target.h"
#include "benchmarks/window/OpenWindow.h"
#include "project/FolderLayout.h"
#include "ui/panels/ExportPanel.h"
#include "ui/panels/StripPanel.h"
#include "window/widgets/EditBarBox.h"

#include <thread>

// A narrator's whole day with a three-hour chapter of 5,000 segments, through the real main component. Times are by
// the clock, waits for the disk included, since that is what the narrator feels.

namespace bv::bench
{
namespace
{
using test::second;
using Step = std::function<void()>;

constexpr int chapterMinutes = 180;
// The segments add up to 180 minutes, but with a tenth of a second cut out after each they reach
// about 188.3 minutes into the recording, which therefore has to be longer than the chapter.
constexpr int recordedMinutes = 190;
constexpr int numSegments = 5000;

constexpr double memoryBudgetMegabytes = 250.0;

/** An answer that comes sooner than this feels like part of the click. */
constexpr double instantMs = 100.0;

// The pause between two looks at a running job, so that the loop neither spins nor takes processor
// time from the job.
constexpr auto tickInterval = std::chrono::milliseconds (50);

class LongDay : public OpenWindow
{
public:
    enum class Kind
    {
        allRaw,     ///< One raw run, and so one long master. It is exported as MP3.
        alternating ///< Every other segment is mastered, so that each raw one becomes a take. It is exported as WAV.
    };

    explicit LongDay (Kind kindOfChapter) : kind (kindOfChapter) { }

    // The order is part of the test: the history is filled before the later edits, the export
    // needs the mastered chapter, and recovery comes last because it replaces the window. The last
    // two notes cover the whole day and so must follow everything else.
    Targets run()
    {
        makeProject();
        lengthy ("open the project", [this] { reopenProject(); });
        draw();
        fillHistory();
        playAndPunchIn();
        mendAPause();
        outdateAMeasurement();
        preview();
        master();
        job ("save", [this] { click ("Save"); });
        exportChapter();
        lengthy ("open the mastered project", [this] { reopenProject(); });
        recover();

        note ({ "slowest frame of a job / instant", "ms", slowestJobFrameMs, instantMs });
        note ({ "peak memory / its budget", "MB", memory.peakMegabytes(), memoryBudgetMegabytes });
        return targets;
    }

private:
    void note (Target target)
    {
        // Segments with an odd index stay raw between mastered neighbours, which makes 2,500 raw
        // runs of 5,000 segments.
        target.what.insert (0, kind == Kind::allRaw ? "3 h, 1 raw run: " : "3 h, 2,500 raw runs: ");
        targets.push_back (target);
    }

    /** How long a step keeps the message thread, up to the end of the frame that shows its outcome. */
    double millisecondsOf (const Step& step)
    {
        return 1000.0 * (wallSecondsOf (step) + wallSecondsOf ([this] { showFrame(); }));
    }

    void instant (const std::string& what, const Step& step)
    {
        note ({ what + " / instant", "ms", millisecondsOf (step), instantMs });
    }

    void edit (const std::string& what, const Step& step)
    {
        instant (what + " and autosave",
                 [&]
                 {
                     step();
                     // The autosave waits for a number of quiet ticks after an edit. One tick more
                     // than that brings it within the measured time.
                     tick (AutosaveCadence::quietTicksNeeded + 1);
                 });
    }

    /** For a step that has to go through all the audio, or all its pyramids. */
    void lengthy (const std::string& what, const Step& step)
    {
        // With no limit the figure is reported but cannot fail. The baseline is the chapter's
        // length in seconds, 10,800.
        note ({ what + " / its length", "s", millisecondsOf (step) / 1000.0, chapterMinutes * 60.0, std::nullopt });
    }

    void job (const std::string& what, const Step& start)
    {
        lengthy (what, [&] { tickThroughJobs (start); });
    }

    // Starts a job and keeps the window alive until it is done, as the message loop would. The
    // start and each later round count as a frame, and the slowest of them is kept over all jobs
    // of the day.
    void tickThroughJobs (const Step& start)
    {
        slowestJobFrameMs = std::max (slowestJobFrameMs, millisecondsOf (start));

        for (auto working = true; working;)
        {
            std::this_thread::sleep_for (tickInterval);
            working = window->hasBackgroundWork();
            // Delivered messages may set off more work, so a round that delivered something is
            // followed by another even if no job was running. The loop ends after a round with
            // neither.
            slowestJobFrameMs = std::max (slowestJobFrameMs, millisecondsOf ([&] { working |= desktop.deliver(); }));
        }
    }

    //==================================================================================================================
    void makeProject()
    {
        // Without its cache the pyramid has to be made anew from the audio, so that earlier runs
        // do not make this one quicker.
        Peaks::cacheFileFor (recording).deleteFile();
        job ("open the recording", [this] { drop (recording); });

        auto segments = muchEdited (chapterMinutes, numSegments);

        if (kind == Kind::alternating)
        {
            // As after a first master, the mastered audio has a take and a pyramid of its own.
            const auto masteredTake = test::addTake (chapter(), recording);

            for (std::size_t i = 0; i < segments.size(); i += 2)
            {
                segments[i].take = masteredTake;
                segments[i].mastered = true;
            }
        }

        // This replaces the single uncut segment that opening the recording gave.
        chapter().splice (0, chapter().length(), segments);
        project = saveAs ("Long chapter");
    }

    void reopenProject()
    {
        drop (project);
        // A chapter is already open at this point, so the window asks before it lets go of it.
        answer ("Open Long chapter?", "Open it");
    }

    void draw()
    {
        constexpr int zoomSteps = 30;
        auto slowestMs = 0.0;

        for (int i = 0; i < zoomSteps; ++i)
        {
            // The whole window is marked for painting, so that each zoom step is charged for a
            // full picture.
            window->repaint();
            slowestMs = std::max (slowestMs, millisecondsOf ([this] { press (Action::zoomIn); }));
        }

        note ({ "draw the window, worst zoom / instant", "ms", slowestMs, instantMs });
        press (Action::fitChapter);
    }

    /** Trims the ends of segments, which leaves their number as it is. */
    void fillHistory()
    {
        // Deletes the last 100 samples of the segment that ends after `numBefore` whole ones. The
        // place is worked out from the untrimmed length, so it holds only while no earlier segment
        // has been trimmed.
        const auto trim = [this, length = chapter().snapshot().front().len] (std::size_t numBefore)
        {
            const auto end = static_cast<int64> (numBefore) * length;
            recorder().setSelection (end - 100, end);
            press (Action::deleteSelection);
        };

        // Going from back to front keeps the places right, since a cut moves only what comes after
        // it. The loop makes exactly maxUndoSteps edits, from maxUndoSteps + 1 down to 2, so the
        // measured one at 1 meets a full history.
        for (auto numBefore = Chapter::maxUndoSteps + 1; numBefore > 1; --numBefore)
            trim (numBefore);

        edit ("delete", [&] { trim (1); });
        edit ("undo", [this] { press (Action::undo); });
        press (Action::redo);

        // The redo has brought the history back to its full size. A failed expectation throws in
        // this fixture and ends the benchmark.
        EXPECT_EQ (chapter().undoStack.size(), Chapter::maxUndoSteps);
        EXPECT_EQ (chapter().snapshot().size(), numSegments);
    }

    void playAndPunchIn()
    {
        // Near the end, nearly all segments lie before the cursor, which is the dear case for any
        // search from the front.
        const auto nearTheEnd = chapter().length() - 60 * second;
        recorder().placeCursor (nearTheEnd);
        instant ("start playback", [this] { press (Action::playStop); });
        press (Action::playStop);

        recorder().setSelection (nearTheEnd, nearTheEnd + second);
        instant ("punch in", [this] { press (Action::punchAndRoll); });
        feed (test::speech (10 * second));
        instant ("keep the take", [this] { press (Action::keepTake); });
        settle();
    }

    void mendAPause()
    {
        const auto middle = chapter().length() / 2;
        recorder().setSelection (middle, middle + second);
        instant ("room tone", [this] { press (Action::roomTone); });

        choose ("Repairs for the selection");
        find<EditBar>()->onArm (EditBar::Dial::spacing);
        instant ("a spacing notch", [this] { find<EditBar>()->onScroll (EditBar::Dial::spacing, 1); });
        click ("Apply");
        settle();
    }

    /** Clicking away from the edit bar has the chapter measured, on the thread that a Save or an Export would need. */
    void outdateAMeasurement()
    {
        choose ("Repairs for the selection");
        find<EditBar>()->onArm (EditBar::Dial::volume);
        find<EditBarBox>()->close();
        std::this_thread::sleep_for (tickInterval);
        // This makes sure that the measurement is still running; otherwise the deletion below
        // would have nothing to outdate.
        EXPECT_TRUE (window->hasBackgroundWork());

        press (Action::deleteSelection);
        // Settling within the limit shows that the old measurement is given up and not carried
        // through to its end.
        instant ("drop an outdated measurement", [this] { settle(); });
    }

    void preview()
    {
        recorder().clearSelection();
        instant ("open the chain panel", [this] { click ("Master"); });
        // Pressed straight after the panel opens, the preview may have to wait for work on the
        // whole chapter, so its time is only reported. In the panel opened for the second time it
        // has to be instant.
        lengthy ("preview at that very moment", [this] { press (Action::playStop); });
        click ("Cancel");

        click ("Master");
        auto& panel = *find<StripPanel>();
        panel.deessModule.setOn (true);
        instant ("switch on the de-esser", panel.onChange);
        instant ("preview in the reopened panel", [this] { press (Action::playStop); });
    }

    void master()
    {
        job ("master and measure", [this] { click ("Apply"); });
        // No raw audio may be left, or the later steps would not run on a fully mastered chapter.
        EXPECT_TRUE (chapter().rawRunsWithin (0, chapter().length()).empty());
        EXPECT_TRUE (status().measurement);

        edit ("undo the master", [this] { press (Action::undo); });
        // The master is put back, since the save and the export that follow are meant for the
        // mastered chapter.
        press (Action::redo);
    }

    void exportChapter()
    {
        const ExportSettings settings { kind == Kind::allRaw ? ExportSettings::mp3At320 : ExportSettings::wav24 };
        const auto file = scratch / (juce::String ("Long chapter") + settings.fileExtension());

        click ("Export");
        find<ExportPanel>()->formatSwitch.setSelected (settings.format);
        click ("Export");
        // The click before this one asks for a file; the job begins when the file is picked.
        job (settings.isMp3() ? "export as MP3" : "export as WAV", [&] { pick (file); });

        EXPECT_TRUE (file.existsAsFile());
        find<ExportPanel>()->onDone();
    }

    void recover()
    {
        // Both are read before the launch, after which session() and chapter() belong to the new
        // window.
        const auto crashed = session();
        const auto length = chapter().length();

        // The screen refers to the old window, so it has to go before the launch replaces that
        // window, and is made again for the new one.
        screen.reset();
        launch();
        screen.emplace (*window);
        // Without the marker of a proper close, the session looks like one that crashed, and the
        // next tick offers to recover it.
        crashed.getChildFile (projectfiles::closedMarkerName).deleteFile();

        lengthy ("offer recovery", [this] { tick(); });
        lengthy ("recover", [this] { answer ("Quilo did not close properly", "Pick up where I left off"); });
        EXPECT_EQ (chapter().length(), length);
    }

    const Kind kind;
    // This must stay ahead of `memory`: members are made in the order of their declaration, and
    // making a recording of 190 minutes must not count towards the peak.
    const juce::File recording = narration (recordedMinutes);
    const MemoryWatch memory;
    juce::File project;
    Targets targets;
    double slowestJobFrameMs = 0.0;
};

Targets threeHoursAllRaw()
{
    return LongDay (LongDay::Kind::allRaw).run();
}

Targets threeHoursAlternating()
{
    return LongDay (LongDay::Kind::alternating).run();
}

QUILO_TARGET (threeHoursAllRaw);
QUILO_TARGET (threeHoursAlternating);
} // namespace
} // namespace bv::bench
