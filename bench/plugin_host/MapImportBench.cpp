// A generated Half-Life v220 map imported into a document the way File > Import does it (level 0: 2,700
// brushes, 17,000 faces and 300 entities; level 1: the level of a real map's shape,
// tests/support/RealShapeLevel.h): the map plug-in loaded by the loader from the program
// folder, its serializer found by identity, the records built into the document by the serialize
// helper. No texture plug-in: every face gets the missing-texture picture.

#include "BuildPaths.h"
#include "bench/plugins/ValveMapText.h"
#include "core/AppFiles.h"
#include "core/DevTextures.h"
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/SelectableObject.h"
#include "persistence/MapStorageServices.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/PluginLoader.h"
#include "tests/support/RealShapeLevel.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr uint32_t DOSTREL_UID = 182017184;

void BM_ImportValveMapIntoDocument(benchmark::State& state)
{
    TempDir folder;
    std::filesystem::create_directories(folder.file("plugins"));
    std::filesystem::copy_file(QTE_PROGRAM_DIR "/plugins/Dostrel.so", folder.file("plugins/Dostrel.so"));
    const std::string path = folder.file("generated.map");
    folder.write("generated.map", state.range(0) ? RealShapeMapText(TheRealShapeLevel()) : ValveMapText());
    const std::string previous = QTE_GetAppDirectory();
    QTE_SetAppDirectory(folder.path());
    QTE_SetDefaultOptions();
    qte_texture_s emo{};
    QTE_BoundedCopy(emo.name, sizeof(emo.name), "EMO");
    g_EmoTexture = &emo;
    QTE_MapStorageServices storage;
    QTE_SetDocumentServices(&storage);
    QTE_InitSerializers();
    QTE_LoadAllPlugins();

    QTE_Serializer* serializer = QTE_FindSerializerByUID(DOSTREL_UID);
    if (!serializer)
        state.SkipWithError("no serializer of the plug-in");
    int32_t brushes = 0;
    for (auto _ : state)
    {
        if (!serializer)
            break;
        state.PauseTiming();
        auto document = std::make_unique<QTE_Document>();
        state.ResumeTiming();
        if (!document->LoadFromFile(path.c_str(), serializer))
            state.SkipWithError("the map was not imported");
        state.PauseTiming();
        brushes = 0;
        for (QTE_SelectableObject* object : document->m_Objects)
            brushes += object->Classify() == SO_BRUSH;
        document.reset();
        state.ResumeTiming();
    }
    state.counters["brushes"] = brushes;

    QTE_FreeSerializers();
    QTE_UnloadAllPlugins();
    QTE_SetDocumentServices(nullptr);
    g_EmoTexture = nullptr;
    QTE_SetAppDirectory(previous);
}
BENCHMARK(BM_ImportValveMapIntoDocument)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
