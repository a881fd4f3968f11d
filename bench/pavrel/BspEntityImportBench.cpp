// Importing a compiled map's entities: 2,000 entities of 10 pairs through the serializer table, as the
// adapter asks for them.

#include "plugins/Pavrel/BspSerializer.h"
#include "plugins/plugin_api/SerializerInterface.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
void BM_ImportEntitiesOf2000Entities(benchmark::State& state)
{
    std::string text;
    for (int e = 0; e < 2000; ++e)
    {
        text += "{\n\"classname\" \"func_door\"\n";
        // The classname plus keys 1 to 9 makes 10 pairs; for example, entity 3 gets "key1" "value
        // 31" through "key9" "value 39".
        for (int p = 1; p < 10; ++p)
            text += "\"key" + std::to_string(p) + "\" \"value " + std::to_string(e * 10 + p) + "\"\n";
        text += "}\n";
    }
    // The lump text ends in a zero byte, as a C string does.
    text += '\0';
    BspBuilder bsp = BoxRoomBsp();
    bsp.entities = text;
    TempDir dir;
    dir.write("map.bsp", bsp.build());
    const std::string path = dir.file("map.bsp");
    SerializerInterface table{};
    BspFillSerializer(&table);
    uint32_t bytes = 0;
    for (auto _ : state)
    {
        // Each iteration times a whole import: load, choose entities, fetch the block and end the
        // load.
        table.SI_Load(path.c_str());
        table.SI_SetDataType(EXCHANGE_ENTITIES);
        DataBlock block{};
        table.SI_GetData(&block);
        // The byte count is read before SI_EndLoad.
        bytes = block.bytes;
        table.SI_EndLoad();
    }
    // This equals the number of entities only if each one comes back as one record.
    state.counters["entities"] = double(bytes / sizeof(ExchangeEntity));
}
BENCHMARK(BM_ImportEntitiesOf2000Entities)->Unit(benchmark::kMillisecond);
} // namespace
