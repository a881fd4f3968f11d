#pragma once

struct Vector;

// The Quake projection: a face's texture axes follow from its plane, an offset, a rotation and two
// scales.

// normal = (p0 - p1) x (p2 - p1), made unit length unless it is zero; distance = p1 . normal.
void QuakePlaneFromPoints(const Vector& p0, const Vector& p1, const Vector& p2, Vector* normal,
                          float* distance);

// The S and T axes of the base direction the normal points along most: of the floor, ceiling and four
// walls, the first with the largest positive dot product (the floor when none is positive).
void QuakeTextureAxisFromPlane(const Vector& normal, Vector* s, Vector* t);

// The U axis and shift (u[0..3]) and the V axis and shift (v[0..3]) of a face: the base axes turned by
// the rotation (degrees) and divided by the scales. A scale of 0 counts as 1 and is set to 1 in place.
void QuakeTextureVecs(const Vector& normal, const float offset[2], float rotation, float scale[2], float u[4],
                      float v[4]);

// The rotation in degrees that QuakeTextureVecs turns the face's base T axis by to reach the direction
// of the V axis: the angle of V in the two components the base axes use (x and y on floors and
// ceilings), plus 90 because every base T axis points along the negative second of them.
float QuakeRotationFromAxis(const Vector& normal, const float vAxis[3]);
