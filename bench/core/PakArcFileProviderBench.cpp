#include "core/AppFiles.h"
#include "core/PakArcFileProvider.h"
#include "core/common/ByteWriter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr int ENTRY_COUNT = 10000;

std::string EntryName(int index)
{
    char name[56];
    snprintf(name, sizeof(name), "textures/dev/generated_%05d.png", index);
    return name;
}

// A program folder holding an archive of ENTRY_COUNT small files, removed at exit.
class ArchiveFolder
{
public:
    ArchiveFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qte-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            abort();
        m_path = pattern;

        ByteWriter out;
        const int32_t dataSize = 16;
        out.writeBytes("PACK", 4);
        out.write<int32_t>(12 + ENTRY_COUNT * dataSize);
        out.write<int32_t>(ENTRY_COUNT * 64);
        for (int i = 0; i < ENTRY_COUNT; ++i)
            out.writeBytes("0123456789abcdef", dataSize);
        for (int i = 0; i < ENTRY_COUNT; ++i)
        {
            char name[56] = {};
            EntryName(i).copy(name, sizeof(name) - 1);
            out.writeBytes(name, sizeof(name));
            out.write<int32_t>(12 + i * dataSize);
            out.write<int32_t>(dataSize);
        }
        std::ofstream(m_path + "/bench.pak", std::ios::binary)
            .write(reinterpret_cast<const char*>(out.bytes().data()),
                   static_cast<std::streamsize>(out.bytes().size()));
        QTE_SetAppDirectory(m_path);
    }
    ~ArchiveFolder() { std::filesystem::remove_all(m_path); }

private:
    std::string m_path;
};

void PrepareArchive()
{
    static ArchiveFolder folder;
}
} // namespace

static void BM_OpenPakOf10000Entries(benchmark::State& state)
{
    PrepareArchive();
    for (auto _ : state)
    {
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
BENCHMARK(BM_FindEntryIn10000)->Arg(0)->Arg(ENTRY_COUNT / 2)->Arg(ENTRY_COUNT - 1);

static void BM_FindMissingIn10000(benchmark::State& state)
{
    PrepareArchive();
    QTE_PakArcFileProvider pak("bench.pak", true);
    for (auto _ : state)
        benchmark::DoNotOptimize(pak.FindEntry("textures/dev/not_there.png"));
}
BENCHMARK(BM_FindMissingIn10000);
