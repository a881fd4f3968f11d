#include "scripting/LuaState.h"

#include <benchmark/benchmark.h>

namespace
{
// What every run of the script editor costs besides the script: a state with every library.
void BM_CreateAndRunEmptyScript(benchmark::State& state)
{
    for (auto _ : state)
    {
        QTE_LuaState lua("local a = 1");
        lua.Run();
    }
}
BENCHMARK(BM_CreateAndRunEmptyScript)->Unit(benchmark::kMicrosecond);
} // namespace
