#pragma once

#include <functional>

namespace bv
{
/** Told the fraction of a long operation that is done, on the thread doing it. Answering false stops the operation.
    An empty one reports nothing and never stops anything.
*/
using Progress = std::function<bool (double)>;

/** Reports the fraction done, and answers whether the work should go on. */
[[nodiscard]] inline bool keepGoing (const Progress& progress, double fractionDone)
{
    return ! progress || progress (fractionDone);
}
} // namespace bv
