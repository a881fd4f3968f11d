// Saving and loading a large document through the map file, and how the time splits between the
// serialize helper (records from and to the document) and the file itself.

#include "bench/persistence/CubeSides.h"
#include "core/DevTextures.h"
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/TerrainBrush.h"
#include "persistence/MapRecordBuilder.h"
#include "persistence/MapStorageServices.h"
#include "persistence/SerializeHelper.h"
#include "persistence/SerializerRegistry.h"
#include "persistence/TqmSerializer.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int BRUSHES = 10000;
constexpr int ENTITIES = 500;
constexpr int KEYS = 10;
constexpr int TERRAIN_BRUSHES = 20;

// The large map as the record streams a plug-in would hand over: 10,000 cubes in a grid and 500 point
// entities with 10 keys each.
class GeneratedStreams : public QTE_Serializer
{
public:
    GeneratedStreams()
    {
        m_Points.resize(BRUSHES * 24);
        for (int b = 0; b < BRUSHES; ++b)
        {
            Vector origin(static_cast<float>(b % 100) * 64, static_cast<float>(b / 100) * 64, 0);
            for (int s = 0; s < 6; ++s)
            {
                ExchangeFace face{};
                face.pointCount = 4;
                face.points = &m_Points[(b * 6 + s) * 4];
                for (int p = 0; p < 4; ++p)
                {
                    int c = CUBE_SIDES[s][p];
                    face.points[p] = origin + Vector(c & 1, (c >> 1) & 1, (c >> 2) & 1) * 32.0f;
                }
                QTE_BoundedCopy(face.texture.texture, sizeof(face.texture.texture), s < 2 ? "FLOOR" : "WALL");
                face.texture.uAxis[0] = 1;
                face.texture.vAxis[1] = -1;
                face.texture.uScale = face.texture.vScale = 1;
                m_Faces.push_back(face);
            }
            m_Brushes.push_back({b * 6, 6, -1, -1});
        }
        m_Pairs.resize(ENTITIES * KEYS);
        for (int e = 0; e < ENTITIES; ++e)
        {
            for (int k = 0; k < KEYS; ++k)
            {
                ExchangeKeyValue& pair = m_Pairs[e * KEYS + k];
                snprintf(pair.key, sizeof(pair.key), k == 0 ? "origin" : "key%d", k);
                snprintf(pair.value, sizeof(pair.value), k == 0 ? "%d 16 48" : "value %d", e * 8);
            }
            m_Entities.push_back({-1, &m_Pairs[e * KEYS], KEYS, nullptr});
        }
    }

    bool StartDeSerializing(const char*) override { return true; }
    void SetDataType(int type) override { m_iType = type; }
    void ReadData(QTE_SerializerHelperInterface* sink) override
    {
        if (m_iType == EXCHANGE_FACES)
            sink->OnData(m_Faces.data(), m_Faces.size() * sizeof(ExchangeFace));
        else if (m_iType == EXCHANGE_BRUSHES)
            sink->OnData(m_Brushes.data(), m_Brushes.size() * sizeof(ExchangeBrush));
        else if (m_iType == EXCHANGE_ENTITIES)
            sink->OnData(m_Entities.data(), m_Entities.size() * sizeof(ExchangeEntity));
    }

private:
    std::vector<Vector> m_Points;
    std::vector<ExchangeFace> m_Faces;
    std::vector<ExchangeBrush> m_Brushes;
    std::vector<ExchangeKeyValue> m_Pairs;
    std::vector<ExchangeEntity> m_Entities;
    int m_iType = 0;
};

// A sink that takes the records and builds nothing: what reading the file alone costs.
class DiscardingSink : public QTE_SerializerHelperInterface
{
public:
    bool Serialize(const char*, QTE_Serializer*) override { return false; }
    bool DeSerialize(const char*, QTE_Serializer*) override { return false; }
    void OnData(const void*, uint32_t bytes) override { benchmark::DoNotOptimize(bytes); }
};

// The program's set-up for documents without a texture plug-in, and the large document saved once: the
// generated streams loaded, with 20 terrain brushes beside the cubes as the terrain tool makes them (at
// the default grid resolution).
struct LargeDocument
{
    LargeDocument()
    {
        QTE_SetDefaultOptions();
        QTE_BoundedCopy(emo.name, sizeof(emo.name), "EMO");
        g_EmoTexture = &emo;
        QTE_SetDocumentServices(&storage);
        QTE_InitSerializers();
        document = std::make_unique<QTE_Document>();
        GeneratedStreams streams;
        document->LoadFromFile("generated.streams", &streams);
        QTE_DocTexture* ground = document->UseTextureByName("GROUND");
        for (int t = 0; t < TERRAIN_BRUSHES; ++t)
        {
            QTE_BoxGizmo* gizmo = document->m_pBoxGizmo;
            gizmo->m_vMins = Vector(static_cast<float>(t) * 256, -512, 0);
            gizmo->m_vMaxs = gizmo->m_vMins + Vector(256, 256, 64);
            document->AddTerrainBrush(QTE_TerrainBrush::CreateFromGizmo(gizmo, ground));
        }
        document->SaveToFile(path.c_str(), nullptr);
    }
    ~LargeDocument()
    {
        document.reset();
        QTE_FreeSerializers();
        QTE_SetDocumentServices(nullptr);
    }

    qte_texture_s emo{};
    QTE_MapStorageServices storage;
    TempDir folder;
    std::string path = folder.file("large.tqm");
    std::unique_ptr<QTE_Document> document;
};

LargeDocument& Large()
{
    static LargeDocument large;
    return large;
}

void BM_SaveToFile(benchmark::State& state)
{
    LargeDocument& large = Large();
    for (auto _ : state)
        benchmark::DoNotOptimize(large.document->SaveToFile(large.path.c_str(), nullptr));
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

// The helper's share of a save: the records built from the document, in the storage of the last save
// as the helper keeps it.
void BM_SaveRecordsOnly(benchmark::State& state)
{
    LargeDocument& large = Large();
    QTE_MapRecordBuilder records;
    for (auto _ : state)
    {
        records.Build(large.document.get());
        benchmark::DoNotOptimize(records.m_Faces.data());
    }
}
BENCHMARK(BM_SaveRecordsOnly)->Unit(benchmark::kMillisecond);

void BM_LoadFromFile(benchmark::State& state)
{
    LargeDocument& large = Large();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = std::make_unique<QTE_Document>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(document->LoadFromFile(large.path.c_str(), nullptr));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

// The file's share of a load: the map file read and its records handed over, nothing built.
void BM_LoadFileOnly(benchmark::State& state)
{
    LargeDocument& large = Large();
    QTE_TqmSerializer serializer;
    DiscardingSink sink;
    // Without objects: the file's colours find nothing to colour.
    QTE_Document empty;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QTE_ReadRecordStreams(&serializer, large.path.c_str(), &empty, &sink, [](int) {}));
}
BENCHMARK(BM_LoadFileOnly)->Unit(benchmark::kMillisecond);
} // namespace
