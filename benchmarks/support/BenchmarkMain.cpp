#include "platform/Process.h"
#include "support/PrivateHome.h"

#include <benchmark/benchmark.h>

#include <iostream>

int main (int argc, char** argv)
try
{
    const bv::test::PrivateHome home;
    bv::raiseOpenFileLimit();

    benchmark::Initialize (&argc, argv);
    const auto numRun = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return numRun > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
catch (const std::exception& failure)
{
    // Uncaught, it would not unwind the stack, and the private home would stay on the disk with gigabytes in it.
    std::cerr << "A benchmark failed: " << failure.what() << '\n';
    return EXIT_FAILURE;
}
