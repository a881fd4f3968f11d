/*
 * Times ElfHash over five entity key names taken in turn, so each call hashes a different string.
 */
#include "core/common/ElfHash.h"

#include <benchmark/benchmark.h>

static void BM_ElfHashEntityKey(benchmark::State& state)
{
    const char* names[] = {"classname", "origin", "targetname", "func_door_rotating", "_minlight"};
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ElfHash(names[i++ % 5]));
}
BENCHMARK(BM_ElfHashEntityKey);
