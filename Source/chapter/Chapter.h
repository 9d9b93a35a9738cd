#pragma once

#include "chapter/Peaks.h"
#include "chapter/Segment.h"

#include <mutex>
#include <optional>
#include <span>

namespace bv
{
/** An audio file that segments refer to. Nothing is ever written into one. */
struct Take
{
    juce::File file;
    std::unique_ptr<juce::AudioFormatReader> reader; ///< May be null. Use it only under the chapter's lock.
    std::unique_ptr<Peaks> peaks;                    ///< May be null.
    int64 length = 0;

    /** For a master that records what it renders: the edit list that its audio stands for, laid end to end from its
        first sample to its last. Its raw segments are what it masters: before and after its range it holds its master
        of what played there, raw, when it was rendered. A mastered segment in it is a copy of that master as it
        played, kept beside a master that records nothing. Empty for any other take, and for a master of before the
        record.
    */
    std::vector<Segment> mastersOf {};
};

/** The document: a list of segments laid end to end over takes. An edit rewrites only that list, so every edit can be
    taken back. Positions and lengths are samples at the chapter's own rate, and are clamped to the chapter.

    Any thread but the audio thread may call any operation: each holds `lock` for its whole length. Hold it yourself
    (`const std::scoped_lock hold (chapter.lock)`) to touch a field that is not atomic, or to make several calls one.
    An operation costs at most a walk of the edit list unless it says otherwise.
*/
class Chapter
{
public:
    static constexpr std::size_t maxUndoSteps = 512;

    /** The range of a segment's gain that adjustGain keeps to. */
    static constexpr float quietestGainDb = -40.0f, loudestGainDb = 12.0f;

    /** The longest that a join's fade can be. Half of it lies on each side of the join. */
    static constexpr double longestFadeSeconds = 0.11;

    /** How much audio a rendered take holds on each side of what it replaces, beyond the reach of any fade, for its
        joins to fade through (see read()): a copy of the chapter's own as it plays, or, in a master that records what
        it masters, its master of what played there.
    */
    static constexpr double keptAroundSeconds = 0.06;

    /** The furthest that a chapter file reaches, into the chapter or into a take. It holds positions as JSON numbers,
        doubles, which are exact this far, while any position further becomes a double beyond it. That is some 6,000
        years at 44.1 kHz, so no edit goes further in practice.
    */
    static constexpr int64 furthestFileSample = (int64 { 1 } << 53) - 1;

    /** Removes every take, segment and undo step. The format and the identity stay. */
    void clear();

    /** Appends a take and answers its index, which names it until clear(). It lays no segment. */
    int addTake (const juce::File&, std::unique_ptr<juce::AudioFormatReader>, std::unique_ptr<Peaks>);

    //==================================================================================================================
    int64 length() const;
    bool hasTakes() const;
    juce::Array<juce::File> takeFiles() const;

    /** The take that a segment plays, or null for silence. The caller holds `lock`. */
    const Take* takeOf (const Segment&) const noexcept;

    /** What a segment's take holds beside what it plays, for a join's fade or a master's run on. */
    enum class Holding
    {
        nothing,  ///< The take ends first, or there is no take.
        raw,      ///< Raw audio: the segment is raw.
        mastered, ///< The master's own audio.
        kept      ///< What a master keeps around its range: a copy of what played there then, raw or mastered, or,
                  ///< after it, its master carried on into raw audio.
    };

    /** What a segment's take holds over `count` samples from `offset` samples into the segment, which may lie outside
        it. A master that records what it masters holds its own audio wherever its record is raw, and a copy where the
        record names another master. One of before the record keeps at most keptAroundSeconds of audio on either side
        of its range, so that its audio further in is its own. The caller holds `lock`.
    */
    Holding holding (const Segment&, int64 offset, int64 count) const noexcept;

    /** What a segment's take records that it stands for over `count` samples from `offset` samples into the
        segment (see Take::mastersOf), or nothing when its take records none there. The caller holds `lock`.
    */
    std::optional<std::vector<Segment>> rawBehind (const Segment&, int64 offset, int64 count) const;

    /** A copy of the edit list. */
    std::vector<Segment> snapshot() const;

    /** The segments that cover a range, their ends clipped to it. */
    std::vector<Segment> extract (int64 from, int64 to) const;

    /** The stretches of a range that are not mastered, in order. */
    std::vector<SampleRange> rawRunsWithin (int64 from, int64 to) const;

    /** The largest absolute sample of the mastered audio in a range. False, leaving `peak` alone, when it has none. */
    bool masteredPeak (int64 from, int64 to, float& peak) const;

    /** Renders `n` samples from `pos` into every channel of `dest`, with each join crossfaded and silence past the end.
        The result does not depend on how a range is cut into calls. It reads the disk.
    */
    void read (juce::AudioBuffer<float>& dest, int destStart, int n, int64 pos) const;

    /** Reads another edit list over this chapter's takes as read() reads the chapter's own: the chapter as it was raw,
        say, for a master to render what played around its range.
    */
    void read (std::span<const Segment> list, juce::AudioBuffer<float>& dest, int destStart, int n, int64 pos) const;

    /** How far after a join the longest fade reaches: from there on the incoming side plays alone. */
    int longestFadeReachAfterJoin() const noexcept;

    //==================================================================================================================
    /** Replaces a range by `len` samples of a take, or deletes it when take < 0 or len <= 0. One undo step. */
    void replaceRange (int64 from, int64 to, int take, int64 start, int64 len, bool mastered);

    /** Replaces a range by the given segments. One undo step. */
    void splice (int64 from, int64 to, const std::vector<Segment>& list);

    /** Keeps the first `n` samples. One undo step. */
    void truncate (int64 n);

    /** Changes a range's gain, keeping it within quietestGainDb and loudestGainDb, and answers the gain in dB that its
        last segment now has. One undo step; for an empty range none, and 0.
    */
    double adjustGain (int64 from, int64 to, double dB);

    /** Flags a range as mastered, with no undo step of its own. */
    void markRangeMastered (int64 from, int64 to);

    /** Makes `pos` a boundary between segments. The caller holds `lock`. */
    void splitAt (int64 pos);

    /** Merges neighbours that continue each other. The caller holds `lock`. */
    void coalesce();

    //==================================================================================================================
    /** Records the edit list as an undo step, unless a gesture is open. Every edit begins with this. */
    void pushUndo();

    /** Makes all edits from now until the gesture ends one undo step. Does nothing while one is open. */
    void beginGesture();

    /** Ends the gesture and keeps its edits. */
    void endGesture();

    /** Ends the gesture, and takes back its edits and its undo step. */
    void abandonGesture();

    void undo();
    void redo();

    //==================================================================================================================
    /** What chapter.json holds, as a tree and as text. */
    juce::var toJsonTree (const juce::String& title) const;
    juce::String toJson (const juce::String& title) const;

    /** Becomes the chapter that a chapter.json in `folder` describes, opening its takes and their pyramids.
        On failure `error` is a sentence for the user and the chapter is untouched.
    */
    bool fromJsonTree (const juce::var& json, const juce::File& folder, juce::String& error);
    bool fromJson (const juce::String& text, const juce::File& folder, juce::String& error);

    /** Whether a chapter file's edit list stays within furthestFileSample: every start, and all the lengths together.
        A file whose list does not is taken for damage, so none is written.
    */
    static bool staysWithinAFile (const juce::var& segments);

    //==================================================================================================================
    /** Goes up with every change, so that others can tell cheaply whether anything happened. */
    std::atomic<int> version = 0;

    /** These two name the rendered takes. Drawing a name does not change the document, hence mutable. */
    mutable std::atomic<int64> projectId = 0;
    mutable std::atomic<int> renderSeq = 0;

    /** The two sides of a join while read() fades it. Only read() touches them, under `lock`. */
    mutable juce::AudioBuffer<float> scratchA, scratchB;

    mutable std::recursive_mutex lock;
    std::vector<std::unique_ptr<Take>> takes;
    std::vector<Segment> segments;
    std::vector<std::vector<Segment>> undoStack, redoStack;
    bool gestureOpen = false;
    double rate = 44100.0;
    int channels = 1;

private:
    /** Replaces a range by `list` with no undo step. */
    void replaceSegments (int64 from, int64 to, const std::vector<Segment>& list);
};
} // namespace bv
