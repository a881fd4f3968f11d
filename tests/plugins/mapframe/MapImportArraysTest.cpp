/*
 * Tests of MapImportArrays, which gathers entity pairs and faces in growing arrays and hands each
 * requested data type out as one block. Entities hold their pair positions as indices that HandOut
 * turns into pointers into the final pair array. Reset empties and zeroes the arrays but keeps
 * their capacity, and types that are not produced leave the block untouched.
 */
#include "plugins/mapframe/MapImportArrays.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
ExchangeKeyValue Pair(const char* key, const char* value)
{
    ExchangeKeyValue pair{};
    strcpy(pair.key, key);
    strcpy(pair.value, value);
    return pair;
}
} // namespace

TEST(MapImportArrays, EntitiesPointAtTheirPairsAfterTheArrayMoved)
{
    MapImportArrays arrays;
    arrays.pairs.push_back(Pair("classname", "worldspawn"));
    arrays.AddEntity(0, 1);
    // Enough pairs to move the pair array several times.
    for (int i = 0; i < 100; ++i)
        arrays.pairs.push_back(Pair("k", "v"));
    arrays.pairs.push_back(Pair("classname", "light"));
    // The second entity's pairs start at index 1 and number 101, so its pairs[100] is the "light"
    // pair at index 101.
    arrays.AddEntity(1, 101);

    DataBlock block{};
    arrays.HandOut(EXCHANGE_ENTITIES, &block);
    // Only the two entities are handed out, and their pair pointers point into the pair array as
    // it stood after its last growth.
    ASSERT_EQ(block.bytes, 2 * sizeof(ExchangeEntity));
    auto* entities = static_cast<ExchangeEntity*>(block.data);
    EXPECT_STREQ(entities[0].pairs[0].value, "worldspawn");
    EXPECT_STREQ(entities[1].pairs[100].value, "light");
    EXPECT_EQ(entities[1].group, -1);
    EXPECT_EQ(entities[1].render, nullptr);

    // A second request gives the same pointers, not indices converted twice.
    DataBlock again{};
    arrays.HandOut(EXCHANGE_ENTITIES, &again);
    EXPECT_EQ(static_cast<ExchangeEntity*>(again.data)[1].pairs, entities[1].pairs);
}

TEST(MapImportArrays, UnproducedTypesLeaveTheBlockAlone)
{
    MapImportArrays arrays;
    arrays.faces.push_back(ExchangeFace{});
    // Even with one face stored, these types, -1 included, hand out nothing.
    for (int32_t type : {3, 4, 5, 6, 7, -1})
    {
        DataBlock block{};
        arrays.HandOut(type, &block);
        EXPECT_EQ(block.data, nullptr) << type;
        EXPECT_EQ(block.bytes, 0u) << type;
    }
}

TEST(MapImportArrays, ResetEmptiesAndZeroesButKeepsCapacity)
{
    MapImportArrays arrays;
    for (int i = 0; i < 5; ++i)
    {
        ExchangeFace face{};
        face.pointCount = 7;
        arrays.faces.push_back(face);
    }
    // After Reset the old storage stays allocated and zero-filled, so data[0] can still be read
    // and shows pointCount 0.
    uint32_t capacity = arrays.faces.capacity;
    arrays.Reset();
    EXPECT_EQ(arrays.faces.count, 0u);
    EXPECT_EQ(arrays.faces.capacity, capacity);
    EXPECT_EQ(arrays.faces.data[0].pointCount, 0);
    DataBlock block{};
    arrays.HandOut(EXCHANGE_FACES, &block);
    EXPECT_EQ(block.bytes, 0u);
}
