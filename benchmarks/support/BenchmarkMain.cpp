#include "support/PrivateHome.h"

#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
    const bv::test::PrivateHome home;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
