#pragma once

#include "core/common/Vector.h"

#include <cstdint>

// The arithmetic of studio-model posing, as plain functions over plain values.

struct StudioQuaternion
{
    float x, y, z, w;
};

// Three rows of four: the rotation in columns 0 to 2, the translation in column 3, applied to column
// vectors.
struct StudioMatrix
{
    float m[3][4];
};

// The frame a sequence of the given frame count draws. A looping sequence wraps into 0..count - 1 (a
// negative frame too); another is held between 0 and count - 1.001. A frame that is not finite is 0.
float StudioFixFrame(float frame, int32_t frameCount, bool loops);

// The value a bone controller takes from the entity's controller bytes: a controller index outside 0..3
// takes the start, a type with bit 0x8000 counts the byte in steps of 1.40625 from the start, any other
// spreads the byte's 0..255 over start..end.
float StudioControllerValue(int32_t type, float start, float end, int32_t index, const uint8_t bytes[4]);
// The adjustment a controller of the type makes of its value: movements as they are, turns in radians.
// Other types leave the adjustment as it was.
void StudioAdjustController(int32_t type, float value, float& adjustment);

// The rotation of the angles (radians about x, y and z).
StudioQuaternion StudioAngleQuaternion(const Vector& angles);
// The spherical blend from p (t = 0) to q (t = 1) along the shorter arc.
StudioQuaternion StudioSlerp(const StudioQuaternion& p, StudioQuaternion q, float t);
// The same blend along the arc as given; a q opposite p blends towards the rotation a half turn from p
// about another axis.
StudioQuaternion StudioSlerpAsGiven(const StudioQuaternion& p, const StudioQuaternion& q, float t);
// The matrix of the rotation, moved by the position.
StudioMatrix StudioQuaternionMatrix(const StudioQuaternion& q, const Vector& position);
// a · b: b applied first.
StudioMatrix StudioConcat(const StudioMatrix& a, const StudioMatrix& b);
// The right-handed rotation by theta radians about the unit axis.
StudioMatrix StudioAxisRotation(const Vector& axis, float theta);
// An entity's placement: roll about X, then yaw about Z, then pitch about the world's Y (angles in
// degrees: x pitch, y yaw, z roll), then the move to the origin.
StudioMatrix StudioEntityMatrix(const Vector& angles, const Vector& origin);
// Inline: every vertex of a drawn model goes through it.
inline Vector StudioTransform(const StudioMatrix& m, const Vector& v)
{
    return Vector(m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z + m.m[0][3],
                  m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z + m.m[1][3],
                  m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z + m.m[2][3]);
}
