#pragma once

#include "core/common/MiniVector.h"
#include "plugins/plugin_api/ExchangeRecords.h"

#include <cstdint>

// The records a text map reader builds and hands to the host without copying. Each array starts with
// capacity 1, doubles when full and keeps its capacity from one load to the next; the storage lives
// as long as the library.
//
// While a reader runs, the pair array may still move, so an entity's pairs are kept as the index of
// its first pair (firstPairs, beside the entity array) and become a pointer only when the entities are
// handed out.
struct MapImportArrays
{
    MiniVector<ExchangeFace> faces;
    MiniVector<ExchangeBrush> brushes;
    MiniVector<ExchangeEntity> entities;
    MiniVector<ExchangeKeyValue> pairs;
    MiniVector<int32_t> firstPairs; // one per entity

    // Counts to 0 and the storage zeroed, capacities kept (the start of every load).
    void Reset();
    // Appends an entity whose pairs start at pair index firstPair.
    void AddEntity(int32_t firstPair, int32_t pairCount);
    // Fills the block with faces (type 0), entities (1, their pair pointers set from the kept
    // indices) or brushes (2); any other type leaves the block as it is. The records stay valid until
    // the next Reset.
    void HandOut(int32_t type, DataBlock* block);
};
