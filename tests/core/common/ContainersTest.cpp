/*
 * Checks ElfHash against fixed values and against a step-by-step loop, MiniVector's growth,
 * clearing, reserving, AddUnique and field layout, and MiniList's lookups, swaps and teardown. The
 * list tests read each list through Values, which also checks every back link, so each MiniList
 * test checks the prev pointers as well as the order.
 */
#include "core/common/ElfHash.h"
#include "core/common/MiniList.h"
#include "core/common/MiniVector.h"

#include <gtest/gtest.h>

TEST(ElfHash, KnownNames)
{
    struct Case
    {
        const char* name;
        uint32_t hash;
    };
    // Traced through the loop in the next test, "abc" gives 0x61, then 0x610 + 0x62 = 0x672, then
    // 0x6720 + 0x63 = 0x6783.
    const Case cases[] = {
        {"", 0u},
        {"abc", 0x6783u},
        {"\xC0", 0x0FFFFF30u},     // the byte counts as -64
        {"\xC0\xC1", 0x0FFFF231u}, // the high nibble is folded back in
        {"worldspawn", 0x02BD8E4Eu},
        {"\xCF\xF0\xE8\xE2\xE5\xF2", 0x03019FB2u}, // a Windows-1251 word
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElfHash(c.name), c.hash) << c.name;
    // Case-sensitive.
    EXPECT_NE(ElfHash("abc"), ElfHash("ABC"));
}

TEST(ElfHash, MatchesReferenceWalkForLongNames)
{
    const char* name = "func_door_rotating_with_a_very_long_name";
    uint32_t h = 0;
    for (const char* p = name; *p; ++p)
    {
        // Sign extension makes a byte of 0x80 or more add a wrapped negative value: 0xC0 adds
        // 0xFFFFFFC0, the top nibble 0xF is XORed into bits 4 to 7 to give 0xFFFFFF30, and
        // clearing the top nibble leaves 0x0FFFFF30.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        uint32_t g = h & 0xF0000000u;
        if (g)
            h ^= g >> 24;
        // Clearing the top four bits after folding them down is why the hash never has any of them
        // set, as checked below.
        h &= ~g;
    }
    EXPECT_EQ(ElfHash(name), h);
    EXPECT_EQ(ElfHash(name) & 0xF0000000u, 0u);
}

TEST(MiniVector, NewVectorHasRoomForOne)
{
    MiniVector<int> v;
    EXPECT_EQ(v.count, 0u);
    EXPECT_EQ(v.capacity, 1u);
    EXPECT_NE(v.data, nullptr);
}

TEST(MiniVector, GrowthDoublesCapacity)
{
    MiniVector<int> v;
    // Capacity starts at 1 and doubles only when a push finds it full, which happens on the 2nd,
    // 3rd, 5th and 9th pushes.
    const uint32_t expectedCapacity[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i)
    {
        v.push_back(i * 10);
        EXPECT_EQ(v.count, static_cast<uint32_t>(i + 1));
        EXPECT_EQ(v.capacity, expectedCapacity[i]);
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(v[i], i * 10);
}

TEST(MiniVector, ClearZeroesEverySlotAndKeepsCapacity)
{
    MiniVector<int> v;
    for (int i = 1; i <= 5; ++i)
        v.push_back(i);
    ASSERT_EQ(v.capacity, 8u);
    v.clear();
    EXPECT_EQ(v.count, 0u);
    EXPECT_EQ(v.capacity, 8u);
    // All eight slots are checked, including the three past the old count of five.
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(v.data[i], 0);
}

TEST(MiniVector, ReserveGrowsToExactSize)
{
    MiniVector<double> v;
    // The capacity becomes exactly the request, 10, not the next power of two.
    v.reserve(10);
    EXPECT_EQ(v.capacity, 10u);
    v.reserve(4); // never shrinks
    EXPECT_EQ(v.capacity, 10u);
}

TEST(MiniVector, AddUniqueAnswersTheFirstEqualElementOrAppends)
{
    MiniVector<uint32_t> v;
    v.push_back(5);
    v.push_back(7);
    EXPECT_EQ(v.AddUnique(7), 1u);
    ASSERT_EQ(v.count, 2u);
    EXPECT_EQ(v[1], 7u);
    EXPECT_EQ(v.AddUnique(9), 2u);
    ASSERT_EQ(v.count, 3u);
    EXPECT_EQ(v[0], 5u);
    EXPECT_EQ(v[2], 9u);
    EXPECT_EQ(v.AddUnique(5), 0u);
    EXPECT_EQ(v.count, 3u);

    // A vector whose header says it has no room counts its capacity as 1 and doubles it.
    MiniVector<uint32_t> empty;
    empty.capacity = 0;
    EXPECT_EQ(empty.AddUnique(3), 0u);
    EXPECT_EQ(empty.capacity, 2u);
    // The second element fits in the doubled capacity of 2; adding 3 again finds it at index 0 and
    // appends nothing.
    EXPECT_EQ(empty.AddUnique(4), 1u);
    EXPECT_EQ(empty.AddUnique(3), 0u);
    EXPECT_EQ(empty.count, 2u);
}

TEST(MiniVector, FieldOrderIsCountCapacityData)
{
    MiniVector<int> v;
    // The offsets 0, 4 and 8 fix a four-byte count, then a four-byte capacity, then the data
    // pointer.
    EXPECT_EQ(reinterpret_cast<char*>(&v.count) - reinterpret_cast<char*>(&v), 0);
    EXPECT_EQ(reinterpret_cast<char*>(&v.capacity) - reinterpret_cast<char*>(&v), 4);
    EXPECT_EQ(reinterpret_cast<char*>(&v.data) - reinterpret_cast<char*>(&v), 8);
}

namespace
{
// Collects values from first along next, checking that each successor's prev points back and that
// the first node's prev is null; a broken link fails the calling test.
std::vector<int> Values(const MiniList<int>& list)
{
    std::vector<int> out;
    for (auto* n = list.first; n; n = n->next)
    {
        out.push_back(n->value);
        if (n->next)
        {
            EXPECT_EQ(n->next->prev, n);
        }
    }
    if (list.first)
    {
        EXPECT_EQ(list.first->prev, nullptr);
    }
    return out;
}

// A list reading 0, 1, 2, 3 from the front.
void FillFour(MiniList<int>& list)
{
    // Pushing 3 down to 0 at the front leaves 0 first.
    for (int v = 3; v >= 0; --v)
        list.push_front(v);
}
} // namespace

TEST(MiniList, IndexAndNodeLookups)
{
    MiniList<int> list;
    FillFour(list);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.index_of(2), 2);
    EXPECT_EQ(list.index_of(7), -1);
    EXPECT_EQ(list.node_at(3)->value, 3);
    EXPECT_EQ(list.node_at(4), nullptr);
}

TEST(MiniList, SwapPositions)
{
    struct Case
    {
        int a, b;
        std::vector<int> expected;
    };
    // Each case starts from a fresh 0, 1, 2, 3 list, and Values rechecks the prev links after the
    // swap.
    const Case cases[] = {
        {0, 3, {3, 1, 2, 0}}, // the old last node becomes the first
        {0, 1, {1, 0, 2, 3}}, // neighbours
        {2, 1, {0, 2, 1, 3}}, // neighbours given backwards
        {1, 3, {0, 3, 2, 1}}, {2, 2, {0, 1, 2, 3}}, {0, 9, {0, 1, 2, 3}}, // past the end: nothing
    };
    for (const Case& c : cases)
    {
        MiniList<int> list;
        FillFour(list);
        list.swap(c.a, c.b);
        EXPECT_EQ(Values(list), c.expected) << c.a << "," << c.b;
    }
}

TEST(MiniList, DestroyFreesLongChainWithoutRecursion)
{
    MiniList<int> list;
    // A chain of 200000 nodes is long enough that a destroy recursing once per node would need
    // that many nested calls.
    for (int i = 0; i < 200000; ++i)
        list.push_front(i);
    list.destroy();
    EXPECT_EQ(list.first, nullptr);
}
