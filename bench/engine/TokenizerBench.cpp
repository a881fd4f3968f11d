/*
 * Times tokenizing and section-parsing about 8 MB of generated configuration text. The text is
 * built once, on first use. The tokenizer reaches it through callbacks that wrap the shared string
 * in a buffer without copying it, so each run measures only tokenizing or parsing. Both benchmarks
 * open the name config, which the open callback ignores.
 */
#include "engine/ConfigSection.h"
#include "engine/Tokenizer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// About 8 MB in the configuration syntax: sections, quoted strings, numbers, both kinds of comment.
const std::string& ConfigText()
{
    static const std::string text = []
    {
        std::string out;
        char line[256];
        // Sections are appended until the text passes 8 MB.
        for (int section = 0; out.size() < 8 * 1024 * 1024; ++section)
        {
            snprintf(line, sizeof(line), "// game configuration %d\nGameConfig%d\n{\n", section, section);
            out += line;
            for (int key = 0; key < 12; ++key)
            {
                snprintf(line, sizeof(line),
                         "\tm_szGamePath%d = \"/home/user/games/Half-Life/valve %d\";\n"
                         "\tm_fScale%d = %d.125; /* scale */\n\tcolour%d = \"[%d 160 0]\";\n",
                         key, section, key, key, key, key % 256);
                out += line;
            }
            out += "\tBuildPrograms\n\t{\n\t\tAlias = \"$csg\";\n\t\tPath = \"tools/hlcsg\";\n\t}\n}\n\n";
        }
        return out;
    }();
    return text;
}

// The shared text itself is the source: nothing is copied per run.
script_buffer_s* OpenShared(const char*)
{
    const std::string& text = ConfigText();
    // calloc zeroes any fields not set below. CloseShared frees only this record, never the shared
    // text.
    auto* source = static_cast<script_buffer_s*>(calloc(1, sizeof(script_buffer_s)));
    // const_cast hands over a mutable pointer, but writing through it into the static string would
    // be undefined.
    source->start = const_cast<char*>(text.data());
    source->cursor = source->start;
    source->end = source->start + text.size();
    // Line counting starts at 1.
    source->line = 1;
    return source;
}

void CloseShared(script_buffer_s* source)
{
    free(source);
}

// Errors are dropped, so a malformed text would go unreported.
void IgnoreError(const char*, ...) {}

const tk_callbacks_s SHARED_CALLBACKS = {OpenShared, CloseShared, IgnoreError};
} // namespace

static void BM_TokenizeConfigText(benchmark::State& state)
{
    size_t tokens = 0;
    for (auto _ : state)
    {
        Tokenizer tokenizer("config", &SHARED_CALLBACKS);
        while (tokenizer.NextToken(true))
            ++tokens;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ConfigText().size()));
    // tokens sums over all iterations, and dividing by the iteration count gives tokens per pass.
    state.counters["tokens"] = static_cast<double>(tokens / state.iterations());
}
BENCHMARK(BM_TokenizeConfigText)->Unit(benchmark::kMillisecond);

static void BM_ParseConfigTree(benchmark::State& state)
{
    for (auto _ : state)
    {
        Tokenizer tokenizer("config", &SHARED_CALLBACKS);
        benchmark::DoNotOptimize(ParseConfigSections(tokenizer));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ConfigText().size()));
}
BENCHMARK(BM_ParseConfigTree)->Unit(benchmark::kMillisecond);
