// How long a stop takes to end a script that is inside a long call of Lua's own: the stop question
// starts answering yes a while into the call, and the time from then to the run's end is reported.

#include "scripting/LuaState.h"
#include "scripting/ScriptOutput.h"
#include "tests/support/AskedStop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

// Long enough for the call to be well under way.
constexpr std::chrono::milliseconds STOP_AFTER{200};

struct SilentOutput : QTE_ScriptOutputPane
{
    SilentOutput() { QTE_SetScriptOutputPane(this); }
    ~SilentOutput() { QTE_SetScriptOutputPane(nullptr); }
    void AppendLine(const char*) override {}
};

const char* const LONG_CALLS[] = {
    "for i = 1, 100 do pcall(string.rep, \"x\", 1e9) end",
    "local t = {} for i = 1, 2e5 do t[i] = \"abcdefgh\" end for i = 1, 1e4 do table.concat(t) end",
    "local s = string.rep(\"a\", 1e6) for i = 1, 1e4 do s:gsub(\"a\", \"bc\") end",
    "local s = string.rep(\"ab\", 5e5) for i = 1, 1e4 do s:upper():lower() end",
};

void BM_StopReachesALongCall(benchmark::State& state)
{
    SilentOutput output;
    const char* script = LONG_CALLS[state.range(0)];
    double worst = 0;
    for (auto _ : state)
    {
        QTE_LuaState lua(script);
        const Clock::time_point stopAt = Clock::now() + STOP_AFTER;
        AskedStop stop([&] { return Clock::now() >= stopAt; });
        lua.Run(&stop);
        const double delay = std::chrono::duration<double>(Clock::now() - stopAt).count();
        if (delay < 0)
        {
            state.SkipWithError("the script ended before the stop");
            return;
        }
        worst = std::max(worst, delay);
        state.SetIterationTime(delay);
    }
    state.counters["worst_s"] = worst;
    state.SetLabel(script);
}
BENCHMARK(BM_StopReachesALongCall)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// What asking the stop question costs a script that calls small functions and allocates in a loop.
void BM_RunWithTheStopQuestion(benchmark::State& state)
{
    SilentOutput output;
    const char* script = "local function f(x) return {x} end local s = 0 for i = 1, 5e5 do s = s + #f(i) "
                         "+ #tostring(i) end";
    for (auto _ : state)
    {
        QTE_LuaState lua(script);
        if (state.range(0))
        {
            QTE_ScriptStop stop;
            lua.Run(&stop);
        }
        else
            lua.Run();
    }
}
BENCHMARK(BM_RunWithTheStopQuestion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
