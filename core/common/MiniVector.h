#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// The system's own growable array of plain records: elements are copied as bytes and never
// constructed or destroyed; what they point to belongs to the container's owner.
template <typename T> class MiniVector
{
    static_assert(std::is_trivially_copyable_v<T>, "MiniVector holds plain records only");

public:
    uint32_t count;
    uint32_t capacity;
    T* data;

    MiniVector() : count(0), capacity(1), data(Allocate(1)) {}
    ~MiniVector() { free(data); }

    MiniVector(const MiniVector&) = delete;
    MiniVector& operator=(const MiniVector&) = delete;

    void push_back(const T& value)
    {
        if (count + 1 > capacity)
        {
            if (capacity < 1)
                capacity = 1;
            Reallocate(capacity * 2);
        }
        memcpy(static_cast<void*>(&data[count]), &value, sizeof(T));
        ++count;
    }

    // Appends a zeroed element, growing as push_back does, and answers it: a record filled where it
    // stays instead of being built elsewhere and copied.
    T& push_back_zeroed()
    {
        if (count + 1 > capacity)
        {
            if (capacity < 1)
                capacity = 1;
            Reallocate(capacity * 2);
        }
        T* slot = &data[count++];
        memset(static_cast<void*>(slot), 0, sizeof(T));
        return *slot;
    }

    // The index of the first element equal to value; when there is none the value is appended and its
    // new index answered. Elements compare as bytes, as they are copied.
    uint32_t AddUnique(const T& value)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (memcmp(static_cast<const void*>(&data[i]), &value, sizeof(T)) == 0)
                return i;
        }
        push_back(value);
        return count - 1;
    }

    // Direct access, without a bounds test.
    T& operator[](uint32_t index) { return data[index]; }
    const T& operator[](uint32_t index) const { return data[index]; }

    // Removes the element at index (below count); the later elements move down one place.
    void erase(uint32_t index)
    {
        memmove(static_cast<void*>(&data[index]), &data[index + 1], sizeof(T) * (count - index - 1));
        --count;
    }

    // Count becomes 0 and all capacity slots are zeroed; the capacity stays.
    void clear()
    {
        count = 0;
        memset(static_cast<void*>(data), 0, sizeof(T) * capacity);
    }

    // Grows the array to exactly n elements when the capacity is n or less.
    void reserve(uint32_t n)
    {
        if (capacity <= n)
            Reallocate(n);
    }

    uint32_t size() const { return count; }
    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

private:
    static T* Allocate(uint32_t n)
    {
        T* p = static_cast<T*>(malloc(sizeof(T) * n));
        if (!p)
            throw std::bad_alloc();
        return p;
    }

    void Reallocate(uint64_t n)
    {
        // A capacity past 32 bits cannot be described by the header: treat it as exhausted memory.
        if (n > UINT32_MAX || n * sizeof(T) > SIZE_MAX)
            throw std::bad_alloc();
        T* p = static_cast<T*>(realloc(static_cast<void*>(data), sizeof(T) * static_cast<size_t>(n)));
        if (!p)
            throw std::bad_alloc();
        data = p;
        capacity = static_cast<uint32_t>(n);
    }
};
