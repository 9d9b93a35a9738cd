#pragma once

#include "support/Screen.h"
#include "tests/window/WindowTest.h"

namespace bv::bench
{
/** The window's test fixture, on a screen that paints. What would fail a test throws, and so fails the benchmark. */
class OpenWindow : public test::WindowTest
{
public:
    OpenWindow()
    {
        GTEST_FLAG_SET (throw_on_failure, true);
        screen.emplace (*window);
    }

protected:
    /** What follows every action: the timers notice it, and whatever has changed is painted. */
    void showFrame()
    {
        tick();
        find<WaveView>()->timerCallback();
        screen->update();
    }

    std::optional<test::Screen> screen;

private:
    void TestBody() override { }
};
} // namespace bv::bench
