#pragma once

#include "core/BBox.h"

// The base of every map and editor object that can be drawn, picked or selected.
class QTE_SelectableObject
{
public:
    // Axis-aligned bounds; a new object has 0 dimensions and both corners at the origin. Classes
    // that compute their bounds set 3 dimensions.
    BBox m_Bounds;

    QTE_SelectableObject();
    virtual ~QTE_SelectableObject();
};
