#pragma once

#include "core/common/MiniVector.h"

#include <cstdint>

class QTE_SelectableObject;

// The position of the pointer in the list, appended first when absent.
template <typename T> uint32_t QTE_AddUniqueGroup(MiniVector<T*>& list, T* pointer)
{
    for (uint32_t i = 0; i < list.count; ++i)
    {
        if (list[i] == pointer)
            return i;
    }
    list.push_back(pointer);
    return list.count - 1;
}

// The object's position in the selection list, appended first when absent.
inline uint32_t QTE_AddUniqueSelectable(MiniVector<QTE_SelectableObject*>& selection,
                                        QTE_SelectableObject* object)
{
    return QTE_AddUniqueGroup(selection, object);
}
