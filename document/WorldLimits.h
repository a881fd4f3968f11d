#pragma once

#include "core/common/Vector.h"

#include <cmath>

// No world reaches past this: the world size is a 32-bit integer, so half of it stays within 2^30. A
// coordinate beyond it (or not a number) has no place in any map, and plane arithmetic on it overflows.
constexpr float FARTHEST_COORDINATE = 1073741824.0f;

inline bool QTE_InsideAnyWorld(const Vector& point)
{
    return std::fabs(point.x) <= FARTHEST_COORDINATE && std::fabs(point.y) <= FARTHEST_COORDINATE &&
           std::fabs(point.z) <= FARTHEST_COORDINATE;
}
