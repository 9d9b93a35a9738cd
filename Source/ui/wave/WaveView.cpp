/*
 * Keeps the picture in step with the chapter and the recorder. Frames, resizes and scrolls each
 * derive a new viewport from viewport() and pass it to show(), which stores the scroll and zoom
 * and then has a fresh scene compared with `shown`. Only the areas that differ are repainted, and
 * paint() draws from `shown`, so that member has to match what was last sent for repainting.
 */
#include "ui/wave/WaveView.h"

#include "chapter/Chapter.h"
#include "recorder/Recorder.h"
#include "ui/wave/WavePainter.h"

#include <algorithm>
#include <utility>

namespace bv
{
namespace
{
constexpr int frameMs = 16;
constexpr double shortestExtentSeconds = 60.0;

double rateOf (const Chapter& chapter)
{
    const std::scoped_lock hold (chapter.lock);
    // Sample positions are divided by this rate to get seconds, so it is never let down to zero.
    return std::max (chapter.rate, 1.0);
}
} // namespace

WaveView::WaveView (Chapter& chapterToShow, Recorder& recorderToShow)
    : chapter (chapterToShow),
      recorder (recorderToShow),
      painter (std::make_unique<WavePainter> (chapter)),
      frames (*this, frameMs, [this] { timerCallback(); })
{
}

// Defined here because the header only declares WavePainter, and unique_ptr needs the complete
// type to delete it.
WaveView::~WaveView() = default;

WaveViewport WaveView::viewport() const
{
    const auto shortestExtent = static_cast<int64> (rateOf (chapter) * shortestExtentSeconds);
    // The take and the playhead count too, so a recording that runs past the chapter's end stays
    // within the extent.
    const auto extent = std::max ({ chapterLength(), liveTake().end, recorder.playhead(), shortestExtent });

    return { scroll, samplesPerPixel, layout().lane.getWidth(), extent };
}

void WaveView::show (const WaveViewport& wanted)
{
    scroll = wanted.scroll;
    samplesPerPixel = wanted.samplesPerPixel;
    repaintChanges();
}

void WaveView::clampView()
{
    show (viewport().clamped());
}

void WaveView::fitAll()
{
    show (viewport().fitted());
}

void WaveView::scrollFromOverview (int x)
{
    show (viewport().centredOnOverview (x));
}

void WaveView::resized()
{
    clampView();
}

void WaveView::timerCallback()
{
    const auto heard = heardPosition();
    // Called even when idle, since it is show() that looks for changes and repaints them.
    show (heard ? viewport().following (*heard) : viewport());
}

WaveScene WaveView::scene() const
{
    // Read before the rest: if the chapter changes while the scene is being built, the older
    // number makes the next comparison differ and repaint.
    const auto version = chapter.version.load();
    const auto view = viewport();
    const auto draggingEdge = dragEdge != SelectionEdge::none;

    return { .layout = layout(),
             .viewport = view,
             .overview = view.overview (shown.overview),
             .chapterVersion = version,
             .rate = rateOf (chapter),
             .nothingToShow = chapterLength() == 0 && recorder.livePeaks() == nullptr,
             .selection = recorder.selection(),
             .cursor = recorder.cursor(),
             .handle = draggingEdge ? dragEdge : hoverEdge,
             .draggingHandle = draggingEdge,
             .litArrow = arrowHover,
             .playhead = heardPosition(),
             .recording = recorder.state() == TransportState::recording,
             .liveTake = liveTake() };
}

void WaveView::repaintChanges()
{
    // scene() runs before the exchange, so it still sees the previous overview in `shown`.
    const auto before = std::exchange (shown, scene());

    for (const auto& area : shown.changesSince (before))
        repaint (area);
}

void WaveView::paint (juce::Graphics& g)
{
    // A part is painted as of the moment for which it was asked. The playhead has moved on since, perhaps out of it.
    if (g.getClipBounds().contains (getLocalBounds()))
        shown = scene();

    painter->paint (g, shown, recorder.livePeaks());
}

int64 WaveView::chapterLength() const
{
    // On the first call versionOfLength is empty and differs from any version, so the length is
    // always worked out once.
    if (const auto version = chapter.version.load(); std::exchange (versionOfLength, version) != version)
        length = chapter.length();

    return length;
}

SampleRange WaveView::liveTake() const noexcept
{
    const auto* peaks = recorder.livePeaks();
    return peaks != nullptr ? SampleRange { recorder.punchIn(), recorder.punchIn() + peaks->total } : SampleRange {};
}

std::optional<int64> WaveView::heardPosition() const noexcept
{
    if (recorder.isIdle())
        return std::nullopt;

    // What is heard trails the playhead by the latency. Just after a start at 0, a playhead at 200
    // with a latency of 512 gives 0, not -312.
    return std::max<int64> (recorder.playhead() - recorder.preview.latency(), 0);
}
} // namespace bv
