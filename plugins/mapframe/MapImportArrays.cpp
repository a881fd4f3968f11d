#include "plugins/mapframe/MapImportArrays.h"

#include "plugins/mapframe/MapPluginApi.h"

namespace
{
template <typename T> void HandOutArray(MiniVector<T>& array, DataBlock* block)
{
    uint64_t bytes = static_cast<uint64_t>(array.count) * sizeof(T);
    if (bytes > UINT32_MAX)
    {
        // The block's byte count is 32 bits: hand out nothing rather than a cut count.
        PluginPrintf("Слишком много записей для передачи: %u\n", array.count);
        return;
    }
    block->data = array.data;
    block->bytes = static_cast<uint32_t>(bytes);
}
} // namespace

void MapImportArrays::Reset()
{
    faces.clear();
    brushes.clear();
    entities.clear();
    pairs.clear();
    firstPairs.clear();
}

void MapImportArrays::AddEntity(int32_t firstPair, int32_t pairCount)
{
    ExchangeEntity entity{};
    entity.group = -1;
    entity.pairs = nullptr;
    entity.pairCount = pairCount;
    entity.render = nullptr;
    entities.push_back(entity);
    firstPairs.push_back(firstPair);
}

void MapImportArrays::HandOut(int32_t type, DataBlock* block)
{
    switch (type)
    {
    case EXCHANGE_FACES:
        HandOutArray(faces, block);
        break;
    case EXCHANGE_ENTITIES:
        // From the kept indices every time, so a second request gives the same pointers.
        for (uint32_t i = 0; i < entities.count; ++i)
            entities[i].pairs = pairs.data + firstPairs[i];
        HandOutArray(entities, block);
        break;
    case EXCHANGE_BRUSHES:
        HandOutArray(brushes, block);
        break;
    default:
        break;
    }
}
