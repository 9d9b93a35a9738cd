/*
 * Measures what it costs to paint the waveform of a much edited chapter. A session joins a
 * chapter, a recorder and a view to a test screen, and times batches of frames, each with a change
 * made just before it. Two targets compare a long chapter with a short one at several zooms; the
 * third compares a frame of playback with a full repaint.
 */
#include "benchmarks/support/EditList.h"
#include "benchmarks/support/Target.h"
#include "recorder/Recorder.h"
#include "support/Screen.h"
#include "support/TestAudio.h"
#include "ui/wave/WaveView.h"

namespace bv::bench
{
namespace
{
constexpr int rate = 44100;
constexpr int framesPerTry = 20;
constexpr int tries = 7;

/** The pyramid of something like speech: syllables, in phrases of a few seconds. */
std::unique_ptr<Peaks> speechPeaks (int64 length)
{
    // Four seconds, of which the first 3.3 are syllables and the rest is silence.
    const auto phrase = test::makeAudio (
        4 * rate,
        [] (int i)
        {
            const auto seconds = static_cast<float> (i) / rate;
            return seconds < 3.3f ? 0.5f * std::sin (13.0f * seconds) * std::sin (900.0f * seconds) : 0.0f;
        });

    auto peaks = std::make_unique<Peaks>();
    peaks->reset (1);

    // Whole phrases are appended, so the pyramid may run past the length by less than one phrase,
    // but never falls short of it.
    while (peaks->total < length)
        peaks->append (phrase.getArrayOfReadPointers(), 1, phrase.getNumSamples());

    return peaks;
}

/** A much edited chapter, in a view 1280 pixels wide. */
struct Session
{
    Session (int minutes, int numSegments)
    {
        // The take has peaks but no file, which is enough for painting. They must reach the end of
        // the last segment and not just the chapter's length, since the cuts between segments take
        // up room in the take as well.
        auto segments = muchEdited (minutes, numSegments);
        chapter.addTake ({}, nullptr, speechPeaks (segments.back().start + segments.back().len));

        for (std::size_t i = 0; i < segments.size(); ++i)
            segments[i].mastered = i % 7 < 3;

        chapter.splice (0, 0, segments);
        view.setSize (1280, 524);
        screen.emplace (view);
    }

    /** Shows the middle of the chapter, zoomed out no further than the whole. */
    void zoomTo (double samplesPerPixel)
    {
        view.samplesPerPixel = samplesPerPixel;
        // Clamping comes before the scroll position is worked out, since the number of visible
        // samples depends on the zoom that is really in use.
        view.clampView();
        view.show (view.viewport().scrolledTo ((chapter.length() - view.viewport().visibleSamples()) / 2));
    }

    /** The milliseconds that a frame takes, including `change`. */
    template <typename Change>
    double frameMs (Change&& change)
    {
        const auto frames = [&]
        {
            for (int i = 0; i < framesPerTry; ++i)
            {
                change();
                screen->update();
            }
        };

        // The least time of seven batches, shared among the 20 frames of a batch.
        return 1000.0 * cpuSecondsOf (frames, tries) / framesPerTry;
    }

    double cachedRepaintMs()
    {
        return frameMs ([this] { view.repaint(); });
    }

    /** An edit makes every cached picture stale. */
    double repaintAfterEditMs()
    {
        return frameMs (
            [this]
            {
                // The change of version is what passes for an edit here; the segments stay as they
                // are.
                ++chapter.version;
                view.repaint();
            });
    }

    // The order matters: the framework has to be up before the view is made, the recorder and the
    // view refer to the chapter, and the screen to the view. Destruction runs the other way.
    juce::ScopedJuceInitialiser_GUI gui;
    Chapter chapter;
    Recorder recorder { chapter };
    WaveView view { chapter, recorder };
    std::optional<test::Screen> screen;
};

/** Reports the zoom at which the long chapter compares worst. At the last, each chapter is shown whole. */
Target longChapterAgainstShort (const std::string& what, double (Session::*repaintMs)())
{
    Session longChapter (180, 5000), shortChapter (5, 100);
    // It starts at a ratio of 0 / 1, so the first zoom with a measurable cost replaces it.
    Target worst { what + ", worst zoom: 3 h of 5,000 / 5 min of 100", "ms", 0.0, 1.0, 1.5 };

    for (const auto samplesPerPixel : { 0.05, 16.0, 256.0, 2205.0, 10000.0, 100000.0, 1.0e6 })
    {
        longChapter.zoomTo (samplesPerPixel);
        shortChapter.zoomTo (samplesPerPixel);

        const auto measured = (longChapter.*repaintMs)();
        const auto baseline = (shortChapter.*repaintMs)();

        // The ratios are compared, but the two times are kept, so that the table shows the real
        // milliseconds of the worst zoom.
        if (measured / baseline > worst.measured / worst.baseline)
            std::tie (worst.measured, worst.baseline) = std::pair (measured, baseline);
    }

    return worst;
}

Targets waveformRepaint()
{
    return { longChapterAgainstShort ("Waveform repaint", &Session::cachedRepaintMs),
             longChapterAgainstShort ("Repaint after an edit", &Session::repaintAfterEditMs) };
}

Target playheadFrame()
{
    // 44100 / 60 = 735 samples, used as the block size and as the zoom, so that at normal speed
    // one block moves the playhead by one pixel.
    constexpr int samplesPerFrame = rate / 60;

    Session session (180, 5000);
    session.recorder.prepareForDevice (rate, 0, 1, samplesPerFrame);
    session.zoomTo (samplesPerFrame);
    // From the left edge, the 7 * 20 = 140 measured frames keep the playhead well within the 1280
    // pixels.
    session.recorder.placeCursor (session.view.scroll);
    session.recorder.play();

    test::Audio output (1, samplesPerFrame);

    const auto playOnePixel = [&]
    {
        session.recorder.catchUpWithDisk();
        session.recorder.audioDeviceIOCallbackWithContext (nullptr, 0, output.getArrayOfWritePointers(), 1,
                                                           samplesPerFrame, {});
        session.view.timerCallback();
    };

    return { "Frame in which the playhead moved / waveform repaint", "ms", session.frameMs (playOnePixel),
             session.cachedRepaintMs(), 0.2 };
}

QUILO_TARGET (waveformRepaint);
QUILO_TARGET (playheadFrame);
} // namespace
} // namespace bv::bench
