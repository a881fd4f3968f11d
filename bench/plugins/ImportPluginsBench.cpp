/*
 * Times two import plug-ins on generated maps of 3,000 boxes 64 units wide: Kelbor reads a
 * VMF-style text file, and Sarvin reads an RMF file built by RmfBuilder. Import writes the map
 * bytes to a per-process temporary file once, then times repeated full imports through the
 * plug-in's serializer table. After timing, one more import reports the face count, and the file
 * size is reported in megabytes.
 */
#include "bench/plugins/BenchPlugin.h"
#include "plugins/plugin_api/ExchangeRecords.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/RmfBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
constexpr int SOLIDS = 3000;

// One import plug-in loaded from the program folder.
class Plugin : public BenchPlugin
{
public:
    explicit Plugin(const char* name) : BenchPlugin(name) {}

    // SI_Load, the faces and brushes fetched and released, SI_EndLoad; the number of faces.
    uint32_t Import(const char* path)
    {
        uint32_t faces = 0;
        // Returns 0 when loading fails, so a face counter of 0 means the import failed.
        if (!table->SI_Load(path))
            return 0;
        for (int32_t type : {EXCHANGE_FACES, EXCHANGE_BRUSHES})
        {
            DataBlock block{};
            table->SI_SetDataType(type);
            table->SI_GetData(&block);
            if (type == EXCHANGE_FACES)
                faces = block.bytes / sizeof(ExchangeFace);
            // Each block is released right after it is read, so memory does not pile up across
            // iterations.
            table->SI_ReleaseData(&block);
        }
        // Ends the load so the next iteration starts from a fresh state.
        table->SI_EndLoad();
        return faces;
    }
};

std::string WriteTemp(const char* suffix, const std::string& bytes)
{
    std::string path = std::string("/tmp/qte_import_bench_") + std::to_string(getpid()) + suffix;
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

// 3,000 boxes of six sides each, as a map editor saves them (ids, texture axes, editor blocks).
std::string VmfMap()
{
    std::string text =
        "versioninfo\n{\n\t\"editorversion\" \"400\"\n}\nworld\n{\n\t\"id\" \"1\"\n\t\"classname\" "
        "\"worldspawn\"\n";
    char side[512];
    for (int s = 0; s < SOLIDS; ++s)
    {
        text += "\tsolid\n\t{\n\t\t\"id\" \"" + std::to_string(s + 2) + "\"\n";
        // The boxes lie on a grid 50 wide; for example, solid 123 sits at x = 23 * 64 = 1472 and y
        // = 2 * 64 = 128.
        const float x = static_cast<float>(s % 50) * 64.0f;
        const float y = static_cast<float>(s / 50) * 64.0f;
        for (int i = 0; i < 6; ++i)
        {
            // Side ids run s * 6 + i, and each side's three plane points lie at height i * 8.
            snprintf(
                side, sizeof(side),
                "\t\tside\n\t\t{\n\t\t\t\"id\" \"%d\"\n\t\t\t\"plane\" \"(%g %g %d) (%g %g %d) (%g %g %d)\"\n"
                "\t\t\t\"material\" \"BRICK/BRICKWALL001A\"\n\t\t\t\"uaxis\" \"[1 0 0 0] 0.25\"\n"
                "\t\t\t\"vaxis\" \"[0 -1 0 0] 0.25\"\n\t\t\t\"rotation\" \"0\"\n"
                "\t\t\t\"lightmapscale\" \"16\"\n\t\t\t\"smoothing_groups\" \"0\"\n\t\t}\n",
                s * 6 + i, x, y + 64, i * 8, x + 64, y + 64, i * 8, x + 64, y, i * 8);
            text += side;
        }
        text += "\t\teditor\n\t\t{\n\t\t\t\"color\" \"0 180 0\"\n\t\t\t\"visgroupshown\" \"1\"\n\t\t}\n\t}\n";
    }
    // Closes the world block opened in the header.
    return text + "}\n";
}

std::string RmfMap()
{
    RmfBuilder file;
    for (int s = 0; s < SOLIDS; ++s)
    {
        const Vector mins(static_cast<float>(s % 50) * 64.0f, static_cast<float>(s / 50) * 64.0f, 0.0f);
        file.Add(RmfBuilder::Box(mins, mins + Vector(64, 64, 64), "BRICK/BRICKWALL001A"));
    }
    return file.BuildString();
}

void Import(benchmark::State& state, const char* library, const std::string& bytes, const char* suffix)
{
    Plugin plugin(library);
    // Checked before anything is written, so a missing table skips the benchmark and leaves no
    // temporary file.
    if (!plugin.table)
    {
        state.SkipWithError("plug-in not found");
        return;
    }
    const std::string path = WriteTemp(suffix, bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(plugin.Import(path.c_str()));
    // One untimed import after the loop, done only to report the face count.
    state.counters["faces"] = plugin.Import(path.c_str());
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    unlink(path.c_str());
}

void BM_VmfImport3000Solids(benchmark::State& state)
{
    Import(state, "Kelbor", VmfMap(), ".vmf");
}
BENCHMARK(BM_VmfImport3000Solids)->Unit(benchmark::kMillisecond);

void BM_RmfImport3000Solids(benchmark::State& state)
{
    Import(state, "Sarvin", RmfMap(), ".rmf");
}
BENCHMARK(BM_RmfImport3000Solids)->Unit(benchmark::kMillisecond);
} // namespace
