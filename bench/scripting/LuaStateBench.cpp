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

namespace
{
// What a program run costs a script: the shell started in a group of its own, waited for, and its group
// looked for in /proc before its leader is let go.
void BM_RunAProgramFromAScript(benchmark::State& state)
{
    for (auto _ : state)
    {
        QTE_LuaState run("for i = 1, 100 do os.execute(\"exit 0\") end");
        QTE_ScriptStop stop;
        run.Run(&stop);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RunAProgramFromAScript)->Unit(benchmark::kMillisecond);
} // namespace
