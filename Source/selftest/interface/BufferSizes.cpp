/*
 * Checks how the three latency targets settle on the buffer sizes a device offers. snappedTo()
 * snaps all three against one list, so a whole outcome can be compared at once; the cases cover
 * exact matches, near misses, a single size, a tie and an empty list.
 */
#include "selftest/Groups.h"

#include "ui/panels/BufferSizes.h"

namespace bv::selftest
{
namespace
{
struct Latencies
{
    int fast, normal, safe;

    bool operator== (const Latencies&) const = default;
};

constexpr Latencies targets { latencyTargets[0], latencyTargets[1], latencyTargets[2] };

Latencies snappedTo (const juce::Array<int>& offered)
{
    return { snapBufferSize (targets.fast, offered), snapBufferSize (targets.normal, offered),
             snapBufferSize (targets.safe, offered) };
}
} // namespace

void bufferSizes (Report& report)
{
    report.check (snappedTo ({ 32, 64, 128, 256, 512, 1024, 2048 }) == Latencies { 128, 256, 1024 },
                  "on an ordinary interface the three land exactly on 128, 256 and 1024");

    // None of the targets is on offer, so the nearest wins: 128 is 16 away from 144, 256 is 32
    // away from 288, and 1024 is 128 away from 1152 but 448 from 576.
    const auto odd = snappedTo ({ 144, 288, 576, 1152 });
    report.check (odd.fast == 144, "an interface whose smallest is 144 gives 144 for Fast, not a claim of 128");
    report.check (odd.normal == 288, "and 288 for Normal");
    report.check (odd.safe == 1152, "and 1152 for Safe");

    report.check (snappedTo ({ 480 }) == Latencies { 480, 480, 480 },
                  "an interface offering one size gives that size for all three, and the panel says so rather than "
                  "lighting three different buttons");
    // 150 is 50 away from both sizes. Listing them in both orders shows that the tie is settled by
    // size and not by position.
    report.check (snapBufferSize (150, { 100, 200 }) == 100 && snapBufferSize (150, { 200, 100 }) == 100,
                  "a tie goes to the smaller, every time -- the lower latency of two equally close answers, and "
                  "repeatable");
    report.check (snappedTo ({}) == targets, "and a device that reports no sizes at all is taken at its word");

    report.check (targets.fast < targets.normal && targets.normal < targets.safe,
                  "Fast, Normal and Safe are in that order");
    report.check (targets.safe == 1024 && targets.normal == 256,
                  "and Safe is a real safety valve rather than one step down from Normal ({} against {})", targets.safe,
                  targets.normal);
}
} // namespace bv::selftest
