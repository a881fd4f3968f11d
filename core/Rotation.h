#pragma once

#include "core/common/Vector.h"

// (x, y) rotated counter-clockwise about the origin by the angle in degrees. The angles 0, 90, 180,
// 270 and 360 are exact; every other angle, −90 and 450 included, is computed.
void QTE_Rotate2D(float& outX, float& outY, float x, float y, double angleDegrees);
// Rotates each point about the origin by angles in degrees: about x (y toward z), then about y
// (x toward z), then about z (x toward y). An angle of 0 leaves its pair untouched.
void QTE_RotatePoints(const Vector& origin, const Vector& angles, Vector* points, int count);
