/*
 * Settles the chapter's rate through rateTakenBy, and takes one or two channels from incoming
 * audio while no take exists.
 */
#include "chapter/ChapterRate.h"

#include <algorithm>

namespace bv
{
void adoptFormat (Chapter& chapter, double incomingRate, int incomingChannels)
{
    const std::scoped_lock hold (chapter.lock);
    chapter.rate = rateTakenBy (chapter.rate, chapter.hasTakes(), incomingRate);

    if (! chapter.hasTakes())
        chapter.channels = std::clamp (incomingChannels, 1, 2);
}
} // namespace bv
