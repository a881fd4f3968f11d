#include "tests/support/MesaDriver.h"

#include <benchmark/benchmark.h>

// The benchmarks' own main: Mesa's driver stays loaded to the end of the process, as in the tests, so
// that the leak checker of a sanitizer build can tell what the driver keeps from what was lost.
int main(int argc, char** argv)
{
    KeepMesaDriverLoaded();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
