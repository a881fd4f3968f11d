#pragma once

#include "core/common/PreciseVector.h"

#include <array>
#include <vector>

// The six faces of the axis-aligned box from lo to hi, each by three of its corners, in the order +x, -x,
// +y, -y, +z, -z; the corners' order says nothing of the side the normal points to.
inline std::vector<std::array<PreciseVector, 3>> BoxPlanePoints(const PreciseVector& lo,
                                                                const PreciseVector& hi)
{
    return {
        {PreciseVector(hi.x, lo.y, lo.z), PreciseVector(hi.x, hi.y, lo.z), PreciseVector(hi.x, hi.y, hi.z)},
        {PreciseVector(lo.x, hi.y, lo.z), PreciseVector(lo.x, lo.y, lo.z), PreciseVector(lo.x, lo.y, hi.z)},
        {PreciseVector(hi.x, hi.y, lo.z), PreciseVector(lo.x, hi.y, lo.z), PreciseVector(lo.x, hi.y, hi.z)},
        {PreciseVector(lo.x, lo.y, lo.z), PreciseVector(hi.x, lo.y, lo.z), PreciseVector(hi.x, lo.y, hi.z)},
        {PreciseVector(lo.x, lo.y, hi.z), PreciseVector(hi.x, lo.y, hi.z), PreciseVector(hi.x, hi.y, hi.z)},
        {PreciseVector(lo.x, hi.y, lo.z), PreciseVector(hi.x, hi.y, lo.z), PreciseVector(hi.x, lo.y, lo.z)},
    };
}
