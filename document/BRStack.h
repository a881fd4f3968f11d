#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

// A stack of plain records with a capacity fixed at construction.
template <typename T> class BRStack
{
    static_assert(std::is_trivially_copyable_v<T>, "BRStack holds plain records only");

public:
    T* m_pElements;
    uint32_t m_uCapacity;
    uint32_t m_uCount = 0;

    explicit BRStack(uint32_t capacity)
        : m_pElements(static_cast<T*>(calloc(capacity ? capacity : 1, sizeof(T)))), m_uCapacity(capacity)
    {
        if (!m_pElements)
            throw std::bad_alloc();
    }
    ~BRStack() { free(m_pElements); }

    BRStack(const BRStack&) = delete;
    BRStack& operator=(const BRStack&) = delete;

    // The slot on top of the stack for the caller to fill; null once the stack is full.
    T* Push() { return m_uCount < m_uCapacity ? &m_pElements[m_uCount++] : nullptr; }
    uint32_t Count() const { return m_uCount; }
    // From the bottom; index below Count().
    T& operator[](uint32_t index) { return m_pElements[index]; }
};
