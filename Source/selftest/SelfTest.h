#pragma once

namespace bv
{
/** The built-in acceptance check: it drives the real components through every group of checks in a fixed order and
    prints one line a check on standard output. It needs no display and no audio device, and leaves no files behind.
*/
class SelfTest
{
public:
    /** Runs every group and answers the number of checks that failed. Call it on the message thread, before the
        message loop: the groups rely on nothing posted being delivered while they run.
    */
    int run();

    int failures = 0;
};
} // namespace bv
