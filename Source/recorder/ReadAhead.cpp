/*
 * Fills a ring with chapter audio ahead of the audio thread, which drains it through pull().
 * `filledTo` and `pulledTo` are positions in the chapter, and the gap between them is what is
 * ready. Each side moves its own mark only after its copying is done, so the other never uses
 * unfinished samples or space.
 */
#include "recorder/ReadAhead.h"

#include <algorithm>

namespace bv
{
namespace
{
/** What is read under one hold of the chapter's lock. */
constexpr int chunkSamples = 4096;
} // namespace

void ReadAhead::startAt (int64 position)
{
    // Held through fill(), which takes the same lock again on this thread.
    const std::scoped_lock hold (chapter.lock);
    versionRead = chapter.version;
    chapterLength = chapter.length();
    pulledTo = position;
    filledTo = position;
    fill();
}

void ReadAhead::fill()
{
    while (readChunk())
        continue;
}

bool ReadAhead::readChunk()
{
    const std::scoped_lock hold (chapter.lock);

    if (versionRead != chapter.version)
        takeBackStaleAudio();

    const auto from = filledTo.load();

    // From position 0 this lets in 16 chunks, up to 65536; one more would overwrite samples not
    // yet pulled.
    if (from + chunkSamples - pulledTo > capacity)
        return false;

    ring.visitPieces (from, chunkSamples,
                      [&] (auto& piece, int offset) { chapter.read (piece, 0, piece.getNumSamples(), from + offset); });
    filledTo = from + chunkSamples;
    return true;
}

void ReadAhead::takeBackStaleAudio()
{
    versionRead = chapter.version;
    chapterLength = chapter.length();
    // With 100000 pulled and 150000 filled, this falls back to 104096, and reading resumes there.
    filledTo = std::min (filledTo.load(), pulledTo + samplesKeptOnEdit);

    // A pull that was under way may have gone beyond the new end.
    pulling.waitForBlock();
    filledTo = std::max (filledTo.load(), pulledTo.load());
}

int ReadAhead::pull (juce::AudioBuffer<float>& dest, int count) noexcept
{
    const BlockFence::Scope inBlock (pulling);
    const auto from = pulledTo.load();
    const auto ready = static_cast<int> (std::clamp<int64> (filledTo - from, 0, count));

    ring.visitPieces (from, ready,
                      [&] (const auto& piece, int offset)
                      {
                          for (int channel = 0; channel < SampleRing::numChannels; ++channel)
                              dest.copyFrom (channel, offset, piece, channel, 0, piece.getNumSamples());
                      });

    pulledTo = from + ready;
    return ready;
}
} // namespace bv
