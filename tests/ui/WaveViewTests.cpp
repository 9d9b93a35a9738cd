/*
 * Drives a real view over a real chapter and recorder, with simulated mouse gestures and hand-fed
 * audio blocks instead of a device. The fixture fixes the geometry, so a column of the lane
 * converts to a sample by plain multiplication, and tests read back the view's scroll and zoom,
 * the recorder's selection and cursor, or painted pixels. Tests of playback and recording advance
 * audio, disk work and the view's timer in step, then compare piecemeal repainting with a full
 * repaint.
 */
#include "recorder/Recorder.h"
#include "support/Mouse.h"
#include "support/ScratchFolder.h"
#include "support/Screen.h"
#include "support/TestAudio.h"
#include "ui/theme/Fonts.h"
#include "ui/wave/Ruler.h"
#include "ui/wave/WaveView.h"

#include <gtest/gtest.h>

#include <map>

namespace bv::test
{
namespace
{
// With 600 columns and the fixture's 1000 samples per pixel, the lane shows 600,000 samples, and
// column n of an unscrolled view is sample n * 1000. The two heights are points in the waveform
// lane and in the overview strip beneath it.
constexpr int rate = 44100;
constexpr int margin = WaveLayout::margin;
constexpr int laneWidth = 600;
constexpr int laneY = 100;
constexpr int stripY = 170;

struct WaveViewTest : testing::Test
{
    WaveViewTest()
    {
        recorder.takesFolder = scratch.folder;
        view.setSize (laneWidth + 2 * margin, 200);
        zoom (1000.0);
    }

    // Columns count from the lane's left edge, so -1 lies in the left margin and laneWidth is the
    // first column of the right one.
    static juce::Point<int> atColumn (int column, int y = laneY) { return { margin + column, y }; }

    // Clamping comes last, so a test can pass values far out of range and see where the view
    // stops.
    void zoom (double samplesPerPixel, int64 scroll = 0)
    {
        view.samplesPerPixel = samplesPerPixel;
        view.scroll = scroll;
        view.clampView();
    }

    // Splicing over the empty range at the chapter's end replaces nothing, so the new stretch is
    // appended.
    void appendSilence (int64 length) { chapter.splice (chapter.length(), chapter.length(), { { -1, 0, length } }); }

    /** Runs the device for one frame of the view, with noise at its input. */
    void runFrame()
    {
        constexpr int frameSamples = 512;
        // The amplitude cycles between 0.1 and 0.7, so neighbouring frames look different and a
        // column that was not repainted shows up.
        const auto input = noise (frameSamples, 0.1f + 0.1f * static_cast<float> (++frames % 7));
        Audio output (1, frameSamples);

        recorder.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 1, output.getArrayOfWritePointers(),
                                                   1, frameSamples, {});
        // The order matters: the audio block comes first, then the disk work it caused, and the
        // view's tick last, so that the view sees the finished state of this frame.
        recorder.catchUpWithDisk();
        view.timerCallback();
    }

    juce::Image picture() { return view.createComponentSnapshot (view.getLocalBounds()); }

    /** Compares what piecemeal repainting has left on the screen with the same scene painted whole. */
    int stalePixels (Screen& screen)
    {
        screen.update();
        // Images share their pixels when assigned, so a true copy is needed before the full
        // repaint draws over them. The update before it serves the repaints still waiting, which
        // are what is being tested.
        const auto patched = screen.image().createCopy();
        view.repaint();
        screen.update();
        return differingPixels (patched, screen.image());
    }

    // Members are built in this order and destroyed in reverse: the view refers to the chapter and
    // the recorder, the mouse to the view, and components need the GUI set up first.
    juce::ScopedJuceInitialiser_GUI gui;
    ScratchFolder scratch;
    Chapter chapter;
    Recorder recorder { chapter };
    WaveView view { chapter, recorder };
    Mouse mouse { view };
    int frames = 0;
};
} // namespace

TEST_F (WaveViewTest, ZoomAndScrollStayWithinWhatThereIsToShow)
{
    view.fitAll();
    // 60 * 44,100 / 600 = 4410 samples per pixel.
    EXPECT_DOUBLE_EQ (view.samplesPerPixel, 60.0 * rate / laneWidth) << "An empty chapter shows a minute.";

    appendSilence (6'000'000);
    zoom (1.0e9, -5);
    // The widest zoom fits the whole chapter: 6,000,000 samples over 600 columns make 10,000 per
    // pixel, and the negative scroll becomes 0.
    EXPECT_EQ (view.viewport(), (WaveViewport { 0, 10000.0, laneWidth, 6'000'000 }));

    zoom (0.001);
    EXPECT_DOUBLE_EQ (view.samplesPerPixel, 0.05);

    zoom (1000.0, 99'000'000);
    // The furthest scroll leaves the chapter's end a quarter into the lane, at column 150, so the
    // view starts at 6,000,000 - 150,000.
    EXPECT_EQ (view.viewport().pixelOf (chapter.length()), margin + laneWidth / 4);
}

TEST_F (WaveViewTest, TheWheelZoomsAboutThePointerAndScrollsWithShift)
{
    zoom (1000.0, 500'000);
    const auto pointer = atColumn (200);

    // The sample under the pointer is 500,000 + 200 * 1000 = 700,000 and must stay there. At 600
    // samples per pixel this puts the scroll at 700,000 - 200 * 600 = 580,000.
    mouse.wheel (pointer, { 0.0f, 1.0f, false, true, false });
    EXPECT_DOUBLE_EQ (view.samplesPerPixel, 600.0);
    EXPECT_EQ (view.viewport().sampleAt (pointer.x), 700'000);

    mouse.wheel (pointer, { 0.0f, -0.5f, false, false, false });
    EXPECT_NEAR (view.samplesPerPixel, 1000.0, 1.0e-6) << "A notched wheel counts double.";

    zoom (WaveViewport::closestZoom, 500'000);
    mouse.wheel (pointer, { 0.0f, 1.0f, false, true, false });
    EXPECT_EQ (view.scroll, 500'000) << "A zoom that can go no further does not scroll instead.";

    zoom (1000.0, 500'000);
    mouse.wheel (pointer, -0.5f, Mouse::shift);
    // Half a step of the wheel moves the view by 200 columns, a third of the lane, and turning it
    // down moves forward in time.
    EXPECT_EQ (view.scroll, 700'000);
    EXPECT_DOUBLE_EQ (view.samplesPerPixel, 1000.0);
}

TEST_F (WaveViewTest, TheOverviewAndItsArrowsScrollWithoutTouchingTheSelection)
{
    appendSilence (6'000'000);
    recorder.setSelection (1000, 2000);

    // The strip spans the whole chapter, so its column 300 is sample 3,000,000. The view centres
    // on that, which takes off half its own 600,000 samples.
    mouse.press (atColumn (300, stripY));
    EXPECT_EQ (view.scroll, 3'000'000 - 300'000);
    // The drag leaves the strip for the lane but goes on scrolling, because the press decided what
    // the gesture does. Column 150 still reads as 1,500,000.
    mouse.drag (atColumn (150, laneY)).release();
    EXPECT_EQ (view.scroll, 1'500'000 - 300'000);

    // The columns just outside the strip hold the arrows. The right one brings the chapter's end
    // to column 450, leaving a quarter of the lane empty after it; the left one returns to the
    // start.
    mouse.click (atColumn (laneWidth, stripY));
    EXPECT_EQ (view.viewport().pixelOf (chapter.length()), margin + laneWidth * 3 / 4);
    mouse.click (atColumn (-1, stripY));
    EXPECT_EQ (view.scroll, 0);

    EXPECT_EQ (recorder.selection(), (SampleRange { 1000, 2000 }));

    mouse.move (atColumn (-1, stripY));
    EXPECT_EQ (view.scene().litArrow, OverviewArrow::left);
    mouse.leave();
    EXPECT_EQ (view.scene().litArrow, OverviewArrow::none);
}

TEST_F (WaveViewTest, AnEdgeIsInReachWithinSixPixelsAndATieGoesToTheEnd)
{
    using enum SelectionEdge;

    // With edges at 100 and 114, column 106 is six from the start and column 107 is seven from
    // both, out of reach. Column 105 is five from both 100 and 110, and the end wins. An empty
    // selection has no edges to take hold of, nor has the strip.
    const struct
    {
        SampleRange columns;
        juce::Point<int> point;
        SelectionEdge edge;
    } cases[] { { { 100, 114 }, atColumn (106), start }, { { 100, 114 }, atColumn (107), none },
                { { 100, 114 }, atColumn (120), end },   { { 100, 110 }, atColumn (105), end },
                { { 100, 100 }, atColumn (100), none },  { { 100, 114 }, atColumn (100, stripY), none } };

    for (const auto& c : cases)
    {
        recorder.setSelection (c.columns.start * 1000, c.columns.end * 1000);
        EXPECT_EQ (view.edgeAt (c.point), c.edge) << c.point.toString();
    }
}

TEST_F (WaveViewTest, ADraggedEdgeKeepsItsHandleWhenItCrossesTheOther)
{
    mouse.press (atColumn (200)).drag (atColumn (100)).release();
    EXPECT_EQ (recorder.selection(), (SampleRange { 100'000, 200'000 }));
    EXPECT_EQ (recorder.cursor(), 100'000);

    // The press is three pixels off the edge at 100, which is within reach, so it takes hold of
    // the edge instead of starting a new selection. The edge then goes to the pointer itself,
    // without keeping those three pixels.
    mouse.press (atColumn (103)).drag (atColumn (50));
    EXPECT_EQ (recorder.selection(), (SampleRange { 50'000, 200'000 }));
    EXPECT_EQ (view.scene().handle, SelectionEdge::start);

    // The dragged start passes the end at 200,000, so the two swap: the old end becomes the start
    // and the pointer now holds the end.
    mouse.drag (atColumn (300));
    EXPECT_EQ (recorder.selection(), (SampleRange { 200'000, 300'000 }));
    EXPECT_EQ (view.scene().handle, SelectionEdge::end);

    mouse.release().leave();
    EXPECT_EQ (view.scene().handle, SelectionEdge::none);
}

TEST_F (WaveViewTest, ADragHeldBeyondTheEdgeScrollsAndSelectsOnEveryTick)
{
    mouse.press (atColumn (100)).drag (atColumn (laneWidth));
    EXPECT_EQ (view.scroll, 0);

    // Each repeated drag stands for one tick. One pixel beyond the edge scrolls 1850 samples and
    // 500 pixels beyond scroll 40,000, so the total is 43,700 and the selection ends at 43,700 +
    // 600,000 = 643,700.
    mouse.drag (atColumn (laneWidth + 1)).drag (atColumn (laneWidth + 1)).drag (atColumn (laneWidth + 500));
    EXPECT_EQ (view.scroll, 1850 + 1850 + 40'000);
    EXPECT_EQ (recorder.selection(), (SampleRange { 100'000, view.scroll + laneWidth * 1000 }));

    // Two ticks to the left bring the scroll back and stop it at 0. The anchor at 100,000 holds,
    // so it is now the selection's end.
    mouse.drag (atColumn (-500)).drag (atColumn (-500));
    EXPECT_EQ (view.scroll, 0);
    EXPECT_EQ (recorder.selection(), (SampleRange { 0, 100'000 }));
}

TEST_F (WaveViewTest, ASpotEditKeepsTheSelectionOnlyWhenItIsInsideIt)
{
    std::vector<juce::Point<int>> requests;
    view.onSpotEdit = [&] (auto point) { requests.push_back (point); };
    // The view is moved so that a request given in its own coordinates differs from one with its
    // position added, which is what is expected.
    view.setTopLeftPosition (30, 40);
    recorder.setSelection (100'000, 200'000);

    // Columns 100 and 200 are the selection's very edges and count as inside. Both gestures, the
    // right button and ctrl with the left, ask for a spot edit.
    mouse.click (atColumn (100), Mouse::right).click (atColumn (200), Mouse::left | Mouse::ctrl);
    EXPECT_EQ (recorder.selection(), (SampleRange { 100'000, 200'000 }));

    // Column 201 is just outside, so the selection collapses onto that point; dragging on with the
    // right button does not open a new one.
    mouse.press (atColumn (201), Mouse::right).drag (atColumn (300));
    EXPECT_EQ (recorder.selection(), (SampleRange { 201'000, 201'000 }));
    EXPECT_EQ (recorder.cursor(), 201'000);

    ASSERT_EQ (requests.size(), 3u);
    EXPECT_TRUE (requests[0] == atColumn (100).translated (30, 40));
}

TEST_F (WaveViewTest, TheMousePlacesTheCursorNoFurtherThanTheChaptersEnd)
{
    const juce::Point inTheMargin (view.getWidth() - 2, laneY);
    const auto pastTheEnd = atColumn (laneWidth - 10);

    const struct
    {
        const char* gesture;
        bool scrolledToTheEnd;
        juce::Point<int> from, to;
        int flags = Mouse::left;
    } cases[] { { "a click in the margin right of the end", false, inTheMargin, inTheMargin },
                { "a click in the stretch shown past the end", true, pastTheEnd, pastTheEnd },
                { "a right-click there", true, pastTheEnd, pastTheEnd, Mouse::right },
                { "a drag from the margin to inside", false, inTheMargin, atColumn (0) },
                { "a drag past the end", false, atColumn (0), inTheMargin } };

    // A chapter shorter than the minute that the view shows at least, and one of 1:01:06.3.
    for (const int64 length : { int64 { 20 * rate }, int64 { 36'663 } * rate / 10 })
    {
        // The whole chapter is replaced. The longer length makes about 269,473.05 samples per
        // pixel when fitted, not a whole number, so a sample worked out from a pixel can land past
        // the end unless it is held back.
        chapter.splice (0, chapter.length(), { { -1, 0, length } });

        for (const auto& c : cases)
        {
            view.fitAll();

            if (c.scrolledToTheEnd)
                view.show (view.viewport().scrolledToEnd());

            recorder.placeCursor (0);

            if (c.from == c.to)
                mouse.click (c.from, c.flags);
            else
                mouse.press (c.from, c.flags).drag (c.to).release();

            // After a click the cursor is at the chapter's end; after a drag it is the selection's
            // end that gets there, with the cursor at its start. Taking the larger covers both.
            EXPECT_EQ (std::max (recorder.selection().end, recorder.cursor()), length) << c.gesture;
            EXPECT_LE (recorder.cursor(), length) << c.gesture;
            EXPECT_LE (recorder.playhead(), length) << c.gesture;
        }
    }
}

TEST_F (WaveViewTest, ASelectionWhoseEndsAreHoursAwayIsDrawnLikeOneThatIsJustOutOfSight)
{
    constexpr int64 hour = int64 { 3600 } * rate;
    appendSilence (3 * hour);
    // At 0.05 samples per pixel the lane shows 30 samples, and an edge one hour away is
    // 158,760,000 / 0.05, about 3.2 thousand million pixels off. That does not fit a 32-bit int,
    // so positions must be limited before they become pixels.
    zoom (0.05, hour);
    const auto unselected = picture();

    // These edges fall 200 pixels left of the lane and 2000 pixels right of its start, out of
    // sight but small enough to draw directly. This is the picture that the distant edges must
    // match.
    recorder.setSelection (hour - 10, hour + 100);
    const auto selected = picture();
    ASSERT_GT (differingPixels (selected, unselected), 0);

    recorder.setSelection (0, 3 * hour);
    EXPECT_EQ (differingPixels (picture(), selected), 0);
    // An edge an hour away must not be brought so near by the limiting that the mouse could take
    // hold of it.
    EXPECT_EQ (view.edgeAt (atColumn (0)), SelectionEdge::none);

    recorder.setSelection (2 * hour, 3 * hour);
    EXPECT_EQ (differingPixels (picture(), unselected), 0);
}

TEST_F (WaveViewTest, WhatReachesPastTheLaneStopsShortOfTheWellsOutline)
{
    constexpr int64 second = rate;
    appendSilence (20 * second);
    const auto outline = picture();

    const auto width = view.getWidth();
    const auto differingOnTheOutline = [&] (const juce::Image& image)
    {
        int count = 0;

        // The outline is the two outermost columns on either side.
        for (const auto x : { 0, 1, width - 2, width - 1 })
            for (int y = 0; y < image.getHeight(); ++y)
                count += image.getPixelAt (x, y) != outline.getPixelAt (x, y) ? 1 : 0;

        return count;
    };

    const auto dragEdge = [this] (int64 edge, int toX)
    {
        zoom (1000.0, 5 * second);
        recorder.setSelection (7 * second, 12 * second);
        const juce::Point at (view.viewport().nearestPixelOf (edge), laneY);
        // The second drag to the same point adds another tick of scrolling. The button stays down,
        // so that the picture is taken with the handle still held.
        mouse.move (at).press (at).drag ({ toX, laneY }).drag ({ toX, laneY });
    };

    const std::pair<const char*, std::function<void()>> cases[] {
        { "a selection out of sight on both sides",
          [&]
          {
              zoom (1000.0, 5 * second);
              recorder.setSelection (0, 20 * second);
          } },
        { "the start edge dragged off to the left", [&] { dragEdge (7 * second, -40); } },
        { "the end edge dragged off to the right", [&] { dragEdge (12 * second, width + 40); } },
        { "a tick of the ruler half a pixel in", [&] { zoom (1000.0, 6 * second + 13'500); } },
    };

    for (const auto& [scene, arrange] : cases)
    {
        arrange();
        const auto shown = picture();
        mouse.release();
        recorder.setSelection (0, 0);

        // Guards against a scene that draws nothing new, which would pass the next check for no
        // reason.
        EXPECT_GT (differingPixels (shown, outline), 0) << scene;
        EXPECT_EQ (differingOnTheOutline (shown), 0) << scene;
    }
}

TEST_F (WaveViewTest, TheRulersLabelsNeverMeetAtAnyLengthOrWidth)
{
    constexpr int hour = 3600;
    const auto labelWidth = [] (const RulerTick& tick) { return textWidth (monoFont (10.0f), tick.label); };

    // The longest stretch of columns with ink in the labels' band; labels that meet run together into one.
    const auto longestInkedRun = [this]
    {
        const auto image = picture();
        const auto left = margin, right = image.getWidth() - margin;
        std::vector<bool> inked (static_cast<std::size_t> (right - left));

        for (int y = 4; y < 20; ++y)
        {
            std::map<juce::uint32, int> counts;

            for (int x = left; x < right; ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];

            // The commonest colour of a row is taken as its background, row by row, so a
            // background that changes with height is not mistaken for ink.
            const auto background =
                std::ranges::max_element (counts, {}, [] (const auto& entry) { return entry.second; });

            for (int x = left; x < right; ++x)
                if (image.getPixelAt (x, y).getARGB() != background->first)
                    inked[static_cast<std::size_t> (x - left)] = true;
        }

        int longest = 0, run = 0;

        for (const auto column : inked)
            longest = std::max (longest, run = column ? run + 1 : 0);

        return longest;
    };

    for (const auto seconds : { 5.0, 60.0, 754.0, 3666.3, 3.0 * hour, 26.0 * hour, 260.0 * hour, 999.0 * hour })
    {
        // 999 hours are about 1.6e11 samples, hence the rounding to a 64-bit length.
        chapter.splice (0, chapter.length(), { { -1, 0, std::llround (seconds * rate) } });

        for (const auto width : { 90, 240, laneWidth, 1124 })
        {
            view.setSize (width + 2 * margin, 200);

            // The whole chapter, and close views of its end, where the labels are longest.
            for (const auto zoomIn : { 1.0, 30.0, 4000.0 })
            {
                SCOPED_TRACE (testing::Message() << seconds << " s across " << width << " px, zoomed in " << zoomIn);
                view.fitAll();

                // Scrolling to the chapter's length is further than the view allows, so clamping
                // leaves the end a quarter into the lane.
                if (zoomIn > 1.0)
                    zoom (view.samplesPerPixel / zoomIn, chapter.length());

                const auto ticks = rulerTicks (view.viewport(), rate);
                float widest = 0.0f;
                int shown = 0;
                juce::StringArray meeting;

                for (std::size_t i = 0; i < ticks.size(); ++i)
                {
                    widest = std::max (widest, labelWidth (ticks[i]));
                    // A label starts three pixels right of its tick and is counted when it ends
                    // inside the view.
                    shown += ticks[i].x + 3 + labelWidth (ticks[i]) < view.getWidth() ? 1 : 0;

                    // The ticks are checked by arithmetic here and the painted labels by pixels
                    // below, so neither the spacing nor the drawing can hide a fault in the other.
                    if (i > 0 && ticks[i - 1].x + labelWidth (ticks[i - 1]) >= ticks[i].x)
                        meeting.add (ticks[i - 1].label + " and " + ticks[i].label);
                }

                EXPECT_TRUE (meeting.isEmpty()) << meeting.size() << " labels meet, the first " << meeting[0];
                EXPECT_LE (longestInkedRun(), widest + 2.0f);

                // The narrowest view has no room for two of the longest labels.
                if (zoomIn == 1.0 && width > 90)
                {
                    EXPECT_GE (shown, width >= laneWidth ? 4 : 2) << "The whole chapter is still marked out.";
                }
            }
        }
    }
}

TEST_F (WaveViewTest, PlaybackRepaintsLittleLeavesNothingStaleAndFollowsThePlayhead)
{
    appendAudio (chapter, scratch / "take.wav", noise (2 * rate, 0.5f));
    // At 128 samples per pixel a frame of 512 moves the playhead four columns. The 88,200 samples
    // need about 689 columns, more than the lane has, so the view will have to scroll.
    zoom (128.0);
    Screen screen (view);

    view.timerCallback();
    EXPECT_EQ (screen.update(), 0) << "Nothing has changed.";

    recorder.play();
    recorder.catchUpWithDisk();

    // The playhead reaches column 400, two thirds of the lane, at sample 51,200. Stopping at
    // 60,000 therefore covers both the still view and the following one.
    while (recorder.playhead() < 60'000)
    {
        runFrame();

        // Only a view that has not scrolled can get by with a few columns; once it follows the
        // playhead, the waveform moves as a whole.
        if (view.scroll == 0)
        {
            ASSERT_LE (screen.update(), 4 * view.getHeight());
        }

        ASSERT_EQ (stalePixels (screen), 0) << recorder.playhead();
    }

    EXPECT_EQ (view.viewport().pixelOf (recorder.playhead()), margin + laneWidth * 2 / 3);

    recorder.pause();
    runFrame();
    // A paused playhead stays put, so a further frame leaves nothing to repaint.
    EXPECT_EQ (screen.update(), 0);

    recorder.stop();
    view.timerCallback();
    EXPECT_GT (screen.update(), 0) << "The playhead goes.";
    EXPECT_EQ (stalePixels (screen), 0);
}

TEST_F (WaveViewTest, ATakeGrowsOnTheScreenAsItIsRecorded)
{
    // The 25 frames record 12,800 samples. At 40 per pixel that is almost 13 new columns a frame;
    // at 1100 a frame is less than half a column, so the last column must be repainted as it
    // fills.
    for (const auto samplesPerPixel : { 40.0, 1100.0 })
    {
        recorder.placeCursor (0);
        zoom (samplesPerPixel);
        Screen screen (view);

        recorder.punch (false);
        ASSERT_EQ (recorder.state(), TransportState::recording);

        for (int frame = 0; frame < 25; ++frame)
        {
            runFrame();
            ASSERT_EQ (stalePixels (screen), 0) << samplesPerPixel << " " << frame;
        }

        // Column 5 begins at sample 5500 even at the coarser zoom, so it lies well within the
        // 12,800 recorded.
        const auto pixel = screen.image().getPixelAt (margin + 5, view.scene().layout.lane.getCentreY());
        EXPECT_GT (pixel.getBlue(), pixel.getRed() + 40) << "Raw audio is blue.";

        // The pyramid goes before the view's next frame, with a repaint still to be served.
        runFrame();
        recorder.abandonTake();
        // This paint comes after the take has gone and without a tick between, so it must not rely
        // on anything the take held.
        screen.update();
    }
}

TEST_F (WaveViewTest, AViewWithNoRoomStillPaintsAndTakesTheMouse)
{
    appendAudio (chapter, scratch / "take.wav", noise (rate, 0.5f));

    // These sizes leave little or no room once margins and strips are taken off. The mouse points
    // stay the same, so some of them fall outside the view.
    for (const auto size : { juce::Point (1, 1), { 28, 300 }, { 300, 90 }, { 29, 91 } })
    {
        view.setSize (size.x, size.y);
        view.fitAll();
        mouse.press ({ 14, 40 }).drag ({ 100, 40 }).release().wheel ({ 14, 40 }, 1.0f);

        EXPECT_TRUE (picture().isValid());
        // Dividing by a lane width of zero would give infinity or NaN, which clamping might pass
        // on to later gestures.
        EXPECT_TRUE (std::isfinite (view.samplesPerPixel));
    }
}
} // namespace bv::test
