/*
 * Moves the cursor, selection and playhead, and starts, pauses and ends playback. play() and
 * resume() both go through beginPlaybackAt(), which sets up the player, and then roll(), which
 * publishes the new state. Stopping goes through finishTake(), whether or not a take runs, and
 * ends in rest(). serveReadAhead() keeps the player's buffer filled while the state needs it, and
 * otherwise passes on the audio thread's change notices.
 */
#include "recorder/Player.h"
#include "recorder/PollingThread.h"
#include "recorder/Recorder.h"
#include "recorder/TakeWriter.h"

#include <algorithm>
#include <utility>

// The recorder's cursor, selection and playback commands.

namespace bv
{
namespace
{
bool isReadingAhead (TransportState state) noexcept
{
    return state == TransportState::playing || state == TransportState::preRoll;
}
} // namespace

void Recorder::setCursor (int64 position)
{
    transport.cursor = std::max<int64> (position, 0);

    // rest() broadcasts as well, so a change is sent on either path.
    if (isIdle())
        rest();
    else
        sendChangeMessage();
}

void Recorder::setSelection (int64 a, int64 b)
{
    // Both ends are clamped after sorting, so (500, -20) selects 0 to 500.
    selected = { std::max<int64> (std::min (a, b), 0), std::max<int64> (std::max (a, b), 0) };
    transport.cursor = selected.start;
    sendChangeMessage();
}

void Recorder::clearSelection()
{
    setSelection (cursor(), cursor());
}

void Recorder::placeCursor (int64 position)
{
    setCursor (position);
    clearSelection();
}

//======================================================================================================================
void Recorder::play()
{
    if (! isIdle())
        return;

    // A take that a stopping device cut off is still held while idle. Laying it in can move the
    // cursor and collapse the selection, so it comes before either is read.
    keepStoppedTake();
    followChapterRate();

    if (hasSelection())
        transport.cursor = selected.start;

    beginPlaybackAt (cursor(), hasSelection() ? selected.end : Transport::noStop);
}

void Recorder::stop()
{
    if (! isIdle())
        finishTake();
}

void Recorder::pause()
{
    if (transport.moveOn (TransportState::playing, TransportState::paused))
        sendChangeMessage();
}

void Recorder::resume()
{
    if (state() != TransportState::paused)
        return;

    // The block in which the pause came may still be moving the playhead.
    transport.fence.waitForBlock();
    beginPlaybackAt (playhead(), Transport::noStop);
}

void Recorder::spaceKey()
{
    if (isIdle())
        play();
    else
        stop();
}

void Recorder::playOrPause()
{
    switch (state())
    {
        case TransportState::idle: play(); break;
        case TransportState::playing: pause(); break;
        case TransportState::paused: resume(); break;
        case TransportState::preRoll:
        case TransportState::recording: finishTake(); break;
    }
}

void Recorder::setSpeed (double newSpeed) noexcept
{
    transport.speed = std::clamp (newSpeed, slowestSpeed, fastestSpeed);
}

TransportState Recorder::stopIfDeviceIsQuiet (std::uint32_t nowMs)
{
    const auto stateFound = state();

    if (! deviceHasGoneQuiet (stateFound, lastCallback, nowMs))
        return TransportState::idle;

    // This must still see the old stamp: a gap this long ends the wait for late input at once,
    // whereas a stamp of 0 counts as no gap.
    finishTake();
    // The returned state already tells the caller of this take, so keepCutOffTake() must not
    // report it again.
    deviceStoppedInTake = false;
    lastCallback = 0;
    watchdogHasFired = true;
    return stateFound;
}

//======================================================================================================================
void Recorder::beginPlaybackAt (int64 position, int64 stopAt)
{
    // Called before the lock is taken: std::mutex is not recursive, so a handler that used a
    // locking command would hang.
    juce::NullCheckedInvocation::invoke (onPlaybackStarting);

    const std::scoped_lock hold (commandLock);
    transport.fence.waitForBlock();

    player->startAt (position);
    player->warmUpBefore (position);
    transport.stopAt = stopAt;
    roll (TransportState::playing, position);
}

void Recorder::roll (TransportState newState, int64 position)
{
    // A device that is still dead would otherwise count as one that has yet to call, and a take would run on nothing.
    if (std::exchange (watchdogHasFired, false))
        lastCallback = juce::Time::getMillisecondCounter();

    // The position goes in before the state, as the state is what sets the audio thread going from
    // it.
    transport.playhead = position;
    transport.state = newState;
    readAheadThread->wake();
    sendChangeMessage();
}

void Recorder::rest()
{
    transport.halt();
    transport.playhead = cursor();
    sendChangeMessage();
}

bool Recorder::serveReadAhead()
{
    if (isReadingAhead (state()))
    {
        player->readAhead.fill();
        return true;
    }

    // Broadcasting can lock and allocate, so it is done here on the audio thread's behalf.
    transport.fence.waitForBlock();

    if (transport.changeToAnnounce.exchange (false))
        sendChangeMessage();

    return false;
}

void Recorder::catchUpWithDisk()
{
    if (take != nullptr)
        take->drain();

    if (isReadingAhead (state()))
        player->readAhead.fill();
}
} // namespace bv
