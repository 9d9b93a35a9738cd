/*
 * Tests relay, which passes numbered pieces through two steps that may run on two threads, with at
 * most `depth` pieces between them. Pieces supplies both steps and records the order, the reuse of
 * rooms and the thread of the first step. The checks are templates over the thread type, so each
 * runs with std::jthread and again with NoThreads, whose start fails and leaves both steps to the
 * calling thread.
 */
#include "dsp/detail/Relay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace strip::test
{
namespace
{
/** A system with no threads left to start. */
struct NoThreads
{
    NoThreads() = default;

    template <typename Function>
    explicit NoThreads (Function&&)
    {
        // The kind of error that std::jthread reports when the system can't start one.
        throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again));
    }

    void join() { }
};

std::vector<std::size_t> piecesBelow (std::size_t count)
{
    std::vector<std::size_t> pieces (count);
    std::iota (pieces.begin(), pieces.end(), std::size_t { 0 });
    return pieces;
}

/** Waits, up to a generous limit, for a counter to reach a value, and answers whether it did. */
bool reaches (const std::atomic<std::size_t>& counter, std::size_t wanted)
{
    // The limit turns a relay that is stuck into a failed check instead of a test that hangs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    while (counter.load() < wanted)
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;

        std::this_thread::sleep_for (std::chrono::microseconds (100));
    }

    return true;
}

/** Two steps that pass each piece through a room of its own, `depth` rooms in all, and note what they see. The rooms
    are plain memory, so that a piece handed on too early is a data race as well as a wrong value.
*/
struct Pieces
{
    Pieces (std::size_t numPieces, std::size_t numRooms) : count (numPieces), depth (numRooms), rooms (numRooms) { }

    void first (std::size_t index)
    {
        firstThread = std::this_thread::get_id();
        takenFirst.push_back (index);
        // Piece `index` reuses the room of piece index - depth, so the second step must have
        // finished index + 1 - depth pieces. At depth 4, piece 5 needs 2 done. Adding depth on the
        // left avoids an unsigned subtraction below zero.
        roomStillInUse |= throughSecond.load() + depth < index + 1;
        rooms[index % depth] = stampOf (index);
        // Counted only after the room is written, so that the counter never promises a piece that
        // isn't there yet.
        ++throughFirst;
    }

    void second (std::size_t index)
    {
        takenSecond.push_back (index);
        handedOnWrong |= rooms[index % depth] != stampOf (index);
        ++throughSecond;
    }

    // The offset keeps the stamp of piece 0 apart from a room still at its initial zero.
    static std::size_t stampOf (std::size_t index) { return 1000 + index; }

    const std::size_t count, depth;
    std::vector<std::size_t> rooms, takenFirst, takenSecond;
    std::atomic<std::size_t> throughFirst = 0, throughSecond = 0;
    std::thread::id firstThread;
    bool roomStillInUse = false, handedOnWrong = false;
};

template <typename Thread>
void checkOrderAndRooms (const char* threads)
{
    constexpr auto oneThread = std::is_same_v<Thread, NoThreads>;

    // Covers no pieces, fewer pieces than rooms, a single room that forces strict alternation, and
    // a count that isn't a multiple of the depth.
    const struct
    {
        std::size_t count, depth;
    } cases[] { { 0, 4 }, { 1, 4 }, { 3, 4 }, { 40, 4 }, { 40, 1 }, { 17, 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << threads << ", " << c.count << " pieces " << c.depth << " deep");
        Pieces pieces (c.count, c.depth);
        std::size_t furthestAhead = 0;

        relay<Thread> (
            c.count, c.depth, [&] (std::size_t i) { pieces.first (i); },
            [&] (std::size_t i)
            {
                // A slow second step lets the first run as far ahead as it may, and no further.
                if constexpr (! oneThread)
                {
                    // With 40 pieces at depth 4, piece 0 waits for 4 finished pieces and piece 38
                    // for 40. The pause that follows gives the first step time to overrun, if it
                    // can.
                    EXPECT_TRUE (reaches (pieces.throughFirst, std::min (i + c.depth, c.count)));
                    std::this_thread::sleep_for (std::chrono::microseconds (300));
                }

                // Counts the pieces through the first step but not the second, the current one
                // included, hence the 1 expected without a second thread.
                furthestAhead = std::max (furthestAhead, pieces.throughFirst.load() - i);
                pieces.second (i);
            });

        EXPECT_EQ (pieces.takenFirst, piecesBelow (c.count));
        EXPECT_EQ (pieces.takenSecond, piecesBelow (c.count));
        EXPECT_FALSE (pieces.roomStillInUse) << "A piece's room was taken before the second step was done with it.";
        EXPECT_FALSE (pieces.handedOnWrong) << "The second step found another piece in the room.";
        EXPECT_EQ (furthestAhead, c.count == 0 ? 0 : oneThread ? 1 : std::min (c.depth, c.count));

        if (c.count > 0)
        {
            EXPECT_EQ (pieces.firstThread == std::this_thread::get_id(), oneThread);
        }
    }
}

// A type of its own, because std::system_error is also a std::runtime_error and must not pass for
// the planned exception.
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

template <typename Thread>
void checkAThrowingStep (const char* threads)
{
    constexpr std::size_t count = 30, depth = 4;

    for (const auto throwingStep : { 1, 2 })
    {
        for (const std::size_t failingPiece : { 0, 1, 9, 29 })
        {
            SCOPED_TRACE (testing::Message() << threads << ", step " << throwingStep << " at " << failingPiece);
            Pieces pieces (count, depth);

            const auto step = [&] (int which, std::size_t i)
            {
                // Throws before the piece is noted, so the failing step's list ends just short of
                // it.
                if (which == throwingStep && i == failingPiece)
                    throw Failure ("piece " + std::to_string (i));

                which == 1 ? pieces.first (i) : pieces.second (i);
            };

            try
            {
                relay<Thread> (
                    count, depth, [&] (std::size_t i) { step (1, i); }, [&] (std::size_t i) { step (2, i); });
                ADD_FAILURE() << "Nothing was thrown.";
            }
            catch (const Failure& failure)
            {
                EXPECT_STREQ (failure.what(), ("piece " + std::to_string (failingPiece)).c_str());
            }

            // Each step stopped taking pieces: the second never took one that the first had not finished.
            const auto firstTook = pieces.takenFirst.size(), secondTook = pieces.takenSecond.size();
            EXPECT_EQ (pieces.takenFirst, piecesBelow (firstTook));
            EXPECT_EQ (pieces.takenSecond, piecesBelow (secondTook));
            if (throwingStep == 1)
            {
                EXPECT_EQ (firstTook, failingPiece);
                // The second step may lag behind, so only its upper bound is certain.
                EXPECT_LE (secondTook, failingPiece);
            }
            else
            {
                EXPECT_EQ (secondTook, failingPiece);
                // The first step must have finished the failing piece, and can go no further than
                // the rooms allow: when the second fails at piece 9 with depth 4, the first took
                // 10 to 13.
                EXPECT_GT (firstTook, failingPiece);
                EXPECT_LE (firstTook, failingPiece + depth);
            }

            EXPECT_FALSE (pieces.handedOnWrong);
        }
    }
}
} // namespace

TEST (Relay, EachStepTakesThePiecesInOrderAndTheFirstReusesOnlyRoomsThatTheSecondIsDoneWith)
{
    checkOrderAndRooms<std::jthread> ("two threads");
    checkOrderAndRooms<NoThreads> ("no thread to start");
}

TEST (Relay, AStepThatThrowsStopsBothAndTheExceptionComesOut)
{
    checkAThrowingStep<std::jthread> ("two threads");
    checkAThrowingStep<NoThreads> ("no thread to start");
}
} // namespace strip::test
