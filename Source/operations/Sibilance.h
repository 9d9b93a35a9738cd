#pragma once

#include "chapter/Chapter.h"

namespace bv
{
/** The lower edge of the narrator's esses, from 3000 to 10000 Hz, or 0 when the chapter shows none. It samples a
    minute or two of audio however long the chapter is, so the message thread can afford it.
*/
double findSibilantHz (const Chapter&);
} // namespace bv
