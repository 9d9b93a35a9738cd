#pragma once

#include "chapter/Chapter.h"
#include "platform/Progress.h"

namespace bv
{
/** The lower edge of the narrator's esses, from 3000 to 10000 Hz, or 0 when the chapter shows none. It samples a
    minute or two of audio however long the chapter is, which takes about a tenth of a second. When `progress` stops
    it, the answer is of the audio sampled so far.
*/
double findSibilantHz (const Chapter&, const Progress& = {});
} // namespace bv
