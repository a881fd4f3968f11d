#pragma once

#include "core/common/Vector.h"

// The free camera of a 3D viewport. So far its placement only.
class QTE_Camera
{
public:
    // Degrees: x the pitch, z the yaw.
    Vector m_vAngles;
    // World units.
    Vector m_vPosition;

    void SetPosition(const Vector& position);
    void SetAngles(const Vector& angles);
};
