/*
 * Builds a gluLookAt-style model-view matrix and maps a world point through model-view and
 * projection to window coordinates. Both matrices are read column-major, with element col*4+row
 * and the translation in elements 12 to 14.
 */
#include "tests/support/LookAt.h"

#include <cmath>

namespace
{
Vector Unit(const Vector& v)
{
    return v / std::sqrt(v.Dot(v));
}
} // namespace

Matrix4 LookAtMatrix(const Vector& eye, const Vector& target, const Vector& up)
{
    const Vector forward = Unit(target - eye);
    const Vector right = Unit(forward.Cross(up));
    const Vector trueUp = right.Cross(forward);
    Matrix4 m = Matrix4::Identity();
    for (int i = 0; i < 3; ++i)
    {
        m[i * 4 + 0] = right[i];
        m[i * 4 + 1] = trueUp[i];
        m[i * 4 + 2] = -forward[i];
    }
    // The translation is the eye in the rotated axes, negated. Row 2 holds −forward, so its term
    // is +forward·eye.
    m[12] = -right.Dot(eye);
    m[13] = -trueUp.Dot(eye);
    m[14] = forward.Dot(eye);
    return m;
}

Vector ProjectToWindow(const Vector& point, const Matrix4& modelView, const Matrix4& projection, int width,
                       int height)
{
    const Matrix4 m = projection * modelView;
    float clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = m[r] * point.x + m[4 + r] * point.y + m[8 + r] * point.z + m[12 + r];
    return Vector((clip[0] / clip[3] + 1.0f) * 0.5f * width, (clip[1] / clip[3] + 1.0f) * 0.5f * height,
                  (clip[2] / clip[3] + 1.0f) * 0.5f);
}
