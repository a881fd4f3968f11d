/*
 * Benchmarks opening a generated archive of 10,000 small entries and looking names up in it.
 * PrepareArchive builds the archive once, on its first call, in a temporary folder that it makes
 * the program directory. Every benchmark calls it before it opens the archive by its bare name
 * bench.pak.
 */
#include "core/AppFiles.h"
#include "core/PakArcFileProvider.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace
{
constexpr int ENTRY_COUNT = 10000;

std::string EntryName(int index)
{
    // The name is 32 characters for any index below 100000, well inside 56 bytes; EntryName(42)
    // gives textures/dev/generated_00042.png.
    char name[56];
    snprintf(name, sizeof(name), "textures/dev/generated_%05d.png", index);
    return name;
}

// A program folder holding an archive of ENTRY_COUNT files of 16 bytes, removed at exit.
struct ArchiveFolder
{
    TempDir folder;

    ArchiveFolder()
    {
        PakBuilder pak;
        for (int i = 0; i < ENTRY_COUNT; ++i)
            pak.add(EntryName(i), "0123456789abcdef");
        folder.write("bench.pak", pak.build());
        QTE_SetAppDirectory(folder.path());
    }
};

void PrepareArchive()
{
    // A function-local static: the archive is built and the directory set only on the first call,
    // and the folder is removed at program exit.
    static ArchiveFolder folder;
}
} // namespace

static void BM_OpenPakOf10000Entries(benchmark::State& state)
{
    PrepareArchive();
    for (auto _ : state)
    {
        // Each iteration constructs and destroys a provider over the whole archive, so both are
        // timed.
        QTE_PakArcFileProvider pak("bench.pak", true);
        benchmark::DoNotOptimize(pak.IsOpen());
    }
}
BENCHMARK(BM_OpenPakOf10000Entries)->Unit(benchmark::kMicrosecond);

// The lookup scans the entries in directory order: the argument is the position of the entry found.
static void BM_FindEntryIn10000(benchmark::State& state)
{
    PrepareArchive();
    QTE_PakArcFileProvider pak("bench.pak", true);
    std::string name = EntryName(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(pak.FindEntry(name.c_str()));
}
// Positions 0, 5000 and 9999: the first, middle and last entry.
BENCHMARK(BM_FindEntryIn10000)->Arg(0)->Arg(ENTRY_COUNT / 2)->Arg(ENTRY_COUNT - 1);

static void BM_FindMissingIn10000(benchmark::State& state)
{
    PrepareArchive();
    QTE_PakArcFileProvider pak("bench.pak", true);
    for (auto _ : state)
        benchmark::DoNotOptimize(pak.FindEntry("textures/dev/not_there.png"));
}
BENCHMARK(BM_FindMissingIn10000);
