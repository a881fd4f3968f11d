#include "bench/support/OffscreenApplication.h"
#include "ui/QteScriptEditor.h"
#include "ui/ScriptLineRule.h"

#include <QPlainTextEdit>
#include <QString>
#include <benchmark/benchmark.h>

namespace
{
const char* const CODE_LINES[] = {
    "function Spiral(origin) -- a comment with \"quotes\" and end inside",
    "\tfor i = 1, 60 do local s = \"a -- string\" .. tostring(i) end",
    "\t\tif a and not b or c then return nil elseif d then return true else return false end",
    "\t\tBrushWork.CreatePrimitiveBrush(mins + shift, maxs + shift) -- \"unclosed",
};

// A 200-character line of code with every kind of run: keywords, a string with dashes, a comment.
void BM_LineRuleOn200Characters(benchmark::State& state)
{
    QString line;
    for (int i = 0; line.size() < 200; ++i)
        line += QString::fromUtf8(CODE_LINES[i % 4]).left(50);
    line.truncate(200);
    const std::vector<QTE_ScriptKeyword> keywords = QTE_LuaKeywords();
    for (auto _ : state)
        benchmark::DoNotOptimize(QTE_ScriptLineSpans(line, keywords));
}
BENCHMARK(BM_LineRuleOn200Characters)->Unit(benchmark::kMicrosecond);

// A 5,000-line script put into the editor at once, every line coloured.
void BM_Load5000LineScript(benchmark::State& state)
{
    EnsureOffscreenApplication();
    TQteScriptEditor form;
    QString script;
    for (int i = 0; i < 5000; ++i)
        script += QString::fromUtf8(CODE_LINES[i % 4]) + u'\n';
    for (auto _ : state)
    {
        form.reSourceCode->setPlainText(script);
        benchmark::DoNotOptimize(form.reSourceCode->document()->blockCount());
    }
}
BENCHMARK(BM_Load5000LineScript)->Unit(benchmark::kMillisecond);
} // namespace
