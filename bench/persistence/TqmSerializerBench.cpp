/*
 * Times saving and loading a large generated map through the TQM serializer. LargeMap builds flat
 * record arrays: faces point into one shared points vector, brushes refer to faces by index, and
 * entities point into one shared pairs vector. Streams wraps the face, brush, entity and map-info
 * arrays as byte-sized record streams, reached by type. The write benchmark writes those streams
 * to a per-process temporary file over and over and reports the file's size. The read benchmark
 * writes the file once, then reads it back over and over into CountingSink, which only adds up the
 * bytes handed to it.
 */
#include "persistence/RecordStreams.h"
#include "persistence/Serializer.h"
#include "persistence/TqmSerializer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// 10,000 cube brushes (60,000 faces of 4 points) and 500 entities with 10 keys each.
struct LargeMap
{
    static constexpr int BRUSHES = 10000;
    static constexpr int ENTITIES = 500;
    static constexpr int KEYS = 10;

    std::vector<Vector> points;
    std::vector<ExchangeFace> faces;
    std::vector<ExchangeBrush> brushes;
    std::vector<ExchangeKeyValue> pairs;
    std::vector<ExchangeEntity> entities;
    ExchangeMapInfo info{};

    LargeMap()
    {
        // 10,000 * 6 * 4 = 240,000 points, sized once before any face takes an address; growing
        // this vector later would leave every face.points dangling.
        points.resize(BRUSHES * 6 * 4);
        for (size_t i = 0; i < points.size(); ++i)
            points[i] =
                Vector(static_cast<float>(i % 97), static_cast<float>(i % 89), static_cast<float>(i % 83));
        faces.resize(BRUSHES * 6);
        for (size_t i = 0; i < faces.size(); ++i)
        {
            ExchangeFace& face = faces[i];
            face = ExchangeFace{};
            // Face i owns points i * 4 to i * 4 + 3.
            face.points = &points[i * 4];
            face.pointCount = 4;
            // Only 50 texture names repeat, TEXTURE_0 to TEXTURE_49.
            snprintf(face.texture.texture, sizeof(face.texture.texture), "TEXTURE_%zu", i % 50);
            face.texture.lightmapScale = 16;
            face.texture.uScale = face.texture.vScale = 1;
        }
        for (int i = 0; i < BRUSHES; ++i)
            brushes.push_back({i * 6, 6, -1, i < ENTITIES ? i : -1});
        pairs.resize(ENTITIES * KEYS);
        for (size_t i = 0; i < pairs.size(); ++i)
        {
            // Zeroes the whole record, including the unused tails of the key and value buffers.
            memset(&pairs[i], 0, sizeof(pairs[i]));
            // Keys repeat key0 to key9 inside each entity, while values are unique; for example, i
            // = 23 gives "key3" and "value of key 23".
            snprintf(pairs[i].key, sizeof(pairs[i].key), "key%zu", i % KEYS);
            snprintf(pairs[i].value, sizeof(pairs[i].value), "value of key %zu", i);
        }
        for (int i = 0; i < ENTITIES; ++i)
            entities.push_back({-1, &pairs[i * KEYS], KEYS, nullptr});
    }

    // The streams hold raw pointers into this map, so the map must outlive them; points and pairs
    // reach the serializer only through the face and entity pointers.
    QTE_RecordStreams Streams()
    {
        QTE_RecordStreams streams;
        streams.streams[EXCHANGE_FACES] = {faces.data(),
                                           static_cast<uint32_t>(faces.size() * sizeof(ExchangeFace))};
        streams.streams[EXCHANGE_BRUSHES] = {brushes.data(),
                                             static_cast<uint32_t>(brushes.size() * sizeof(ExchangeBrush))};
        streams.streams[EXCHANGE_ENTITIES] = {
            entities.data(), static_cast<uint32_t>(entities.size() * sizeof(ExchangeEntity))};
        streams.streams[EXCHANGE_MAP_INFO] = {&info, sizeof(info)};
        return streams;
    }
};

// Takes the records as the document would, by touching every one once.
class CountingSink : public QTE_SerializerHelperInterface
{
public:
    bool Serialize(const char*, QTE_Serializer*) override { return false; }
    bool DeSerialize(const char*, QTE_Serializer*) override { return false; }
    void OnData(const void* records, uint32_t bytes) override
    {
        benchmark::DoNotOptimize(records);
        // Counts every byte delivered, across all streams.
        total += bytes;
    }
    uint64_t total = 0;
};

std::string MapPath()
{
    // The process id keeps benchmark runs that happen at the same time from sharing a file.
    return "/tmp/qte_bench_" + std::to_string(getpid()) + ".tqm";
}

void BM_TqmWrite(benchmark::State& state)
{
    LargeMap map;
    QTE_TqmSerializer serializer;
    const std::string path = MapPath();
    for (auto _ : state)
    {
        QTE_RecordStreams streams = map.Streams();
        if (!QTE_WriteRecordStreams(&serializer, path.c_str(), nullptr, streams))
            state.SkipWithError("save failed");
    }
    struct stat info;
    // Reports the size left by the last timed write.
    stat(path.c_str(), &info);
    state.counters["file_bytes"] = static_cast<double>(info.st_size);
    unlink(path.c_str());
}
BENCHMARK(BM_TqmWrite)->Unit(benchmark::kMillisecond);

void BM_TqmRead(benchmark::State& state)
{
    const std::string path = MapPath();
    {
        LargeMap map;
        QTE_TqmSerializer serializer;
        QTE_RecordStreams streams = map.Streams();
        QTE_WriteRecordStreams(&serializer, path.c_str(), nullptr, streams);
    }
    QTE_TqmSerializer serializer;
    for (auto _ : state)
    {
        CountingSink sink;
        // The progress callback ignores every value it is given.
        if (!QTE_ReadRecordStreams(&serializer, path.c_str(), nullptr, &sink, [](int) {}))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(sink.total);
    }
    unlink(path.c_str());
}
BENCHMARK(BM_TqmRead)->Unit(benchmark::kMillisecond);
} // namespace
