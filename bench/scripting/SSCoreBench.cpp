#include "core/FileSystem.h"
#include "scripting/SSCore.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/PakBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
constexpr int SECTIONS = 50;
constexpr int FUNCTIONS_PER_SECTION = 19;

// 50 sections of 19 functions each: 1,000 entries.
std::string GeneratedCatalogue()
{
    std::string text = "CodeLibrary\n{\n";
    for (int s = 0; s < SECTIONS; ++s)
    {
        const std::string section = "Section" + std::to_string(s);
        text += "Section { Name = \"" + section + "\"; Help = \"A generated table\";\n";
        for (int f = 0; f < FUNCTIONS_PER_SECTION; ++f)
            text += "Function { Name = \"Function" + std::to_string(s) + "_" + std::to_string(f) +
                    "\"; Args = \"(a, b, c)\"; Help = \"A generated function\"; }\n";
        text += "}\n";
    }
    return text + "}\n";
}

// The catalogue loaded through the file system of a program folder of its own.
class GeneratedLibrary
{
public:
    GeneratedLibrary()
    {
        m_app.dir().write("zzzeditor.pak", PakBuilder().build());
        m_app.dir().write("scripts/stupidly_sense.cfg", GeneratedCatalogue());
        QTE_FS_Init();
        m_library = std::make_unique<QTE_SSCore>("scripts/stupidly_sense.cfg");
    }
    ~GeneratedLibrary()
    {
        m_library.reset();
        QTE_FS_Shutdown();
    }
    const QTE_SSCore& library() const { return *m_library; }

private:
    AppDirectoryScope m_app;
    std::unique_ptr<QTE_SSCore> m_library;
};

// A qualified word as typed inside a call: the qualifier is looked up over every entry, then every entry
// is compared with the part.
void BM_MatchQualifiedWordIn1000Entries(benchmark::State& state)
{
    GeneratedLibrary generated;
    const std::string line = "\tlocal v = Print(Section49.Function49_1";
    const int position = static_cast<int>(line.size()) - 1;
    for (auto _ : state)
    {
        MiniVector<ss_items_s*> candidates;
        benchmark::DoNotOptimize(generated.library().Match(line.c_str(), position, candidates));
        benchmark::DoNotOptimize(candidates.count);
    }
}
BENCHMARK(BM_MatchQualifiedWordIn1000Entries)->Unit(benchmark::kMicrosecond);

// A bare word that many top-level entries begin with.
void BM_MatchTopLevelWordIn1000Entries(benchmark::State& state)
{
    GeneratedLibrary generated;
    const std::string line = "Sec";
    for (auto _ : state)
    {
        MiniVector<ss_items_s*> candidates;
        benchmark::DoNotOptimize(generated.library().Match(line.c_str(), 2, candidates));
        benchmark::DoNotOptimize(candidates.count);
    }
}
BENCHMARK(BM_MatchTopLevelWordIn1000Entries)->Unit(benchmark::kMicrosecond);
} // namespace
