/*
 * Carries a take from the audio thread to the disk through a ring with two stream positions.
 * push() copies a block in and then advances queuedTo, while drain() handles what lies between
 * writtenTo and queuedTo and then advances writtenTo, which frees the room. close() removes the
 * thread before it drains the rest and completes the file.
 */
#include "recorder/TakeWriter.h"

#include <algorithm>
#include <utility>

namespace bv
{
TakeWriter::TakeWriter (const juce::File& fileToWrite, double rateToUse, int channels)
    : file (fileToWrite),
      rate (rateToUse),
      takeFile (file, rate, channels)
{
    peaks->reset (channels);

    if (opened)
        writerThread.emplace ("Quilo take writer",
                              [this]
                              {
                                  drain();
                                  return true;
                              });
}

TakeWriter::~TakeWriter()
{
    close();
}

void TakeWriter::push (const float* const* in, int numIn, int n) noexcept
{
    const auto from = queuedTo.load();

    // With 131000 samples still unwritten there is room for 72 more, so a block of 128 is dropped
    // whole.
    if (from + n - writtenTo > queue.capacity)
    {
        countDropout (n);
        return;
    }

    queue.visitPieces (from, n,
                       [&] (auto& piece, int offset)
                       {
                           for (int channel = 0; channel < piece.getNumChannels(); ++channel)
                               piece.copyFrom (channel, 0, in[std::min (channel, numIn - 1)] + offset,
                                               piece.getNumSamples());
                       });

    // Advanced only after the copy, since drain() reads up to this position.
    queuedTo = from + n;
    inDropout = false;
}

void TakeWriter::countDropout (int n) noexcept
{
    // A dropped block does not advance queuedTo, so this is where the gap falls in the file.
    if (lost.events == 0)
        lost.firstAt = queuedTo;

    if (! std::exchange (inDropout, true))
        ++lost.events;

    lost.samples += n;
}

void TakeWriter::drain()
{
    // Taken before the positions are read, or two callers could write the same samples twice.
    const std::scoped_lock hold (fileLock);
    const auto from = writtenTo.load();
    const auto to = queuedTo.load();

    // Once the disk has failed the queue is still emptied, so that the loss is reported as what it is: not a dropout.
    queue.visitPieces (from, static_cast<int> (to - from),
                       [this] (const auto& piece, int)
                       {
                           if (! takeFile.isAccepting())
                               return;

                           takeFile.write (piece);
                           failed = ! takeFile.isAccepting();
                           peaks->append (piece.getArrayOfReadPointers(), peaks->channels, piece.getNumSamples());
                       });

    writtenTo = to;
}

void TakeWriter::close()
{
    if (! writerThread.has_value())
        return;

    writerThread.reset();
    // This takes fileLock itself, so it has to come before the lock below.
    drain();

    const std::scoped_lock hold (fileLock);
    takeFile.close();
}
} // namespace bv
