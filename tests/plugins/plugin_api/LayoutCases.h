#pragma once

#include <gtest/gtest.h>

#include <cstddef>

// Rows of layout tables for the records and function tables shared with plug-ins: where a field or slot
// sits and how wide it is, against where it must sit on x86-64.

constexpr size_t kSlotSize = sizeof(void (*)());

struct SlotCase
{
    const char* name;
    size_t offset;
    size_t slot;
};

struct FieldCase
{
    const char* name;
    size_t offset;
    size_t size;
    size_t expectedOffset;
    size_t expectedSize;
};

template <size_t N> void ExpectSlots(const SlotCase (&slots)[N])
{
    for (const SlotCase& c : slots)
        EXPECT_EQ(c.offset, c.slot * kSlotSize) << c.name;
}

template <size_t N> void ExpectFields(const FieldCase (&fields)[N])
{
    for (const FieldCase& c : fields)
    {
        EXPECT_EQ(c.offset, c.expectedOffset) << c.name;
        EXPECT_EQ(c.size, c.expectedSize) << c.name;
    }
}
