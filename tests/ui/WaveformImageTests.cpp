/*
 * Checks the cached waveform picture, the column summaries it is drawn from, and the time ruler.
 * The picture tests scroll and zoom one long-lived image, compare the column range that update()
 * returns with the expected one, and then compare its pixels with those of an image built from
 * nothing. The other tests need no picture: they compute columns or ticks from a viewport and
 * check the values.
 */
#include "support/ScratchFolder.h"
#include "support/Screen.h"
#include "support/TestAudio.h"
#include "ui/wave/Ruler.h"
#include "ui/wave/WaveColumns.h"
#include "ui/wave/WaveformImage.h"

#include <gtest/gtest.h>

#include <utility>

namespace bv::test
{
namespace
{
constexpr int width = 200;
constexpr int height = 60;

struct Waveform : testing::Test
{
    /** A take that swells from silence to full scale, so that no two columns look alike. */
    Waveform()
    {
        // At 1000 samples per pixel the 409600 samples span about 410 columns, twice the view, so
        // there is room to scroll. Alternating signs give each column a minimum as well as a
        // maximum.
        constexpr int length = 400 * 1024;
        appendAudio (chapter, scratch / "swell.wav",
                     makeAudio (length, [] (int i) { return static_cast<float> (i % 2 == 0 ? i : -i) / length; }));
    }

    static juce::Image pictureOf (WaveformImage& image, const WaveViewport& viewport)
    {
        juce::Image picture (juce::Image::ARGB, width, height, true);
        juce::Graphics g (picture);
        image.paint (g, picture.getBounds(), viewport);
        return picture;
    }

    int pixelsUnlikeAFreshPicture (const WaveViewport& viewport)
    {
        // This image never had an update() call, so paint() alone must draw every column.
        WaveformImage fresh (chapter, drawPeaksAndRms);
        return differingPixels (pictureOf (cached, viewport), pictureOf (fresh, viewport));
    }

    ScratchFolder scratch;
    Chapter chapter;
    // Built while the chapter is still empty, so it has to notice audio appended later. It must
    // stay declared after the chapter it is given.
    WaveformImage cached { chapter, drawPeaksAndRms };
};
} // namespace

TEST_F (Waveform, OnlyTheColumnsThatAScrollUncoversAreDrawn)
{
    const struct
    {
        int64 scroll;
        double samplesPerPixel;
        // Moving from 10000 to 17000 shifts the picture by 7 whole columns, so 7 are drawn at the
        // right; going back to 14000 uncovers 3 at the left. A shift of half a column, of a full
        // width or a new zoom leaves nothing to reuse. The last jump is about 8 billion columns,
        // more than a 32-bit int holds.
        juce::Range<int> drawn;
    } steps[] { { 10000, 1000.0, { 0, width } },         { 10000, 1000.0, {} },
                { 17000, 1000.0, { width - 7, width } }, { 14000, 1000.0, { 0, 3 } },
                { 14500, 1000.0, { 0, width } },         { 214500, 1000.0, { 0, width } },
                { 214500, 0.05, { 0, width } },          { 400'000'000, 0.05, { 0, width } } };

    for (const auto& step : steps)
    {
        const WaveViewport viewport { step.scroll, step.samplesPerPixel, width };
        EXPECT_TRUE (cached.update (viewport, height) == step.drawn) << step.scroll;
        EXPECT_EQ (pixelsUnlikeAFreshPicture (viewport), 0) << step.scroll;
    }
}

TEST_F (Waveform, ASpliceDuringAPaintNeverLeavesAStalePicture)
{
    // The drawing comes after the segments were read, which is the worst moment for a worker's splice to land.
    static Chapter* edited = nullptr;
    // The drawing lambda captures nothing, so it reaches the chapter through this static. The
    // exchange empties it, which limits the splice to the first drawing.
    edited = &chapter;

    WaveformImage image (chapter,
                         [] (juce::Graphics&, juce::Rectangle<int>, const WaveColumns&)
                         {
                             if (auto* target = std::exchange (edited, nullptr))
                                 target->replaceRange (0, 2000, -1, 0, 0, false);
                         });

    const WaveViewport viewport { 0, 1000.0, width };
    image.update (viewport, height);

    // The first update drew segments that its own splice then replaced, so the second must redraw
    // everything and the third nothing.
    EXPECT_EQ (image.update (viewport, height).getLength(), width);
    EXPECT_EQ (image.update (viewport, height).getLength(), 0);
}

TEST_F (Waveform, AColumnShowsAllTheAudioInItAndNoneThatWasCutOut)
{
    constexpr int64 column = 4096;
    constexpr int64 loud = 399 * 1024;
    const auto withoutPyramid = chapter.addTake ({}, nullptr, nullptr);

    // The first three segments fill column 0 (1024 + 512 + 2560 = 4096) and the next two fill
    // column 1. Columns 2 and 3 name a take without a pyramid and a take that does not exist, and
    // column 4 lies past the end.
    chapter.splice (0, chapter.length(),
                    { { 0, 0, 1024 },
                      { 0, loud, 512, true, 0.5f },
                      { 0, 0, column - 1536 }, // A brief loud part.
                      { 0, 0, 1024, true },
                      { -1, 0, column - 1024 }, // A quiet one, then a gap.
                      { withoutPyramid, 0, column },
                      { 99, 0, column } });

    WaveColumns columns ({ 0, column, width }, { 0, 5 });
    columns.addChapter (chapter);

    // The loud part is near full scale and halved by its gain. It fills 512 of 4096 samples, so
    // the RMS is about 0.5 * 0.354 = 0.177.
    EXPECT_NEAR (columns[0].max, 0.5f, 0.01f);
    EXPECT_NEAR (columns[0].min, -0.5f, 0.01f);
    EXPECT_NEAR (columns[0].rms(), 0.5f * std::sqrt (512.0f / column), 0.01f);
    EXPECT_FALSE (columns[0].isMastered());

    // The 1024 samples used reach 1024 / 409600 = 1/400. Reading on through the take to 4096 would
    // give 0.01.
    EXPECT_NEAR (columns[1].max, 1.0f / 400, 1.0e-4f);
    EXPECT_TRUE (columns[1].isMastered());

    for (const auto index : { 2, 3, 4 })
        EXPECT_TRUE (columns[index].isEmpty()) << index;
}

TEST (Ruler, TicksFallOnRoundTimesAboutAnEighthOfTheViewApart)
{
    const struct
    {
        // An eighth of 40 s is 5 s, of 0.4 s is 0.05 s, rounded up to 0.1 s, and of 10800 s is
        // 1350 s, rounded up to 30 minutes. In the last case 0:00 is about 9 pixels left of the
        // view and is still listed.
        double firstSecond, visibleSeconds;
        const char* labels;
    } cases[] { { 0.0, 40.0, "0:00 0:05 0:10 0:15 0:20 0:25 0:30 0:35 0:40" },
                { 9.75, 0.4, "0:09.8 0:09.9 0:10.0 0:10.1" },
                { 119.75, 0.4, "1:59.8 1:59.9 2:00.0 2:00.1" },
                { 100.0, 10800.0, "0:00 30:00 60:00 90:00 120:00 150:00 180:00" } };

    for (const auto& c : cases)
    {
        constexpr double rate = 48000.0;
        juce::StringArray labels;

        for (const auto& tick :
             rulerTicks ({ std::llround (c.firstSecond * rate), c.visibleSeconds * rate / 1000, 1000 }, rate))
            labels.add (tick.label);

        EXPECT_EQ (labels.joinIntoString (" "), c.labels);
    }
}
} // namespace bv::test
