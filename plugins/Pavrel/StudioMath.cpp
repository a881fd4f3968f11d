/*
 * Stateless helpers for posing a studio model: frame wrapping, controller values, Euler angles to
 * quaternions, quaternion blending, and 3-by-4 affine matrices. In each matrix the fourth column
 * is the translation, and the (0, 0, 0, 1) bottom row is left out and treated by StudioConcat as
 * implied.
 */
#include "plugins/Pavrel/StudioMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ENTITY_DEGREES_TO_RADIANS = 0.017453292f;
constexpr float CONTROLLER_DEGREES_TO_RADIANS = 0.017453293f;
constexpr float CONTROLLER_STEP = 1.40625f;
constexpr float SLERP_PI = 3.1415927f;
constexpr float SLERP_EPSILON = 1e-8f;
// Keeps a clamped frame below the last index: 10 frames cap at 8.999.
constexpr float LAST_FRAME_MARGIN = 1.001f;

constexpr int32_t CONTROLLER_WRAPS = 0x8000;
constexpr int32_t MOVE_X = 1, MOVE_Y = 2, MOVE_Z = 4, TURN_X = 8, TURN_Y = 16, TURN_Z = 32;

float Dot(const StudioQuaternion& p, const StudioQuaternion& q)
{
    return p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
}
} // namespace

float StudioFixFrame(float frame, int32_t frameCount, bool loops)
{
    if (!std::isfinite(frame))
        frame = 0.0f;
    if (loops)
    {
        const int64_t n = static_cast<int64_t>(frameCount) - 1;
        if (n <= 0)
            return 0.0f;
        // Remainder by truncation. With 11 frames n is 10, so 23.5 becomes 3.5, while -3 stays -3
        // until the line below turns it into 7.
        frame -= std::trunc(frame / static_cast<float>(n)) * static_cast<float>(n);
        // What is left of a negative frame counts back from the end.
        return frame < 0.0f ? frame + static_cast<float>(n) : frame;
    }
    frame = std::min(frame, static_cast<float>(frameCount) - LAST_FRAME_MARGIN);
    return std::max(frame, 0.0f);
}

float StudioControllerValue(int32_t type, float start, float end, int32_t index, const uint8_t bytes[4])
{
    if (index < 0 || index > 3)
        return start;
    const float b = bytes[index];
    // A wrapping controller steps 1.40625 per byte value, so byte 64 adds 90 to start. Otherwise
    // the byte blends start towards end: 51 gives 0.8 * start + 0.2 * end.
    if (type & CONTROLLER_WRAPS)
        return b * CONTROLLER_STEP + start;
    const float v = std::clamp(b / 255.0f, 0.0f, 1.0f);
    return (1.0f - v) * start + v * end;
}

void StudioAdjustController(int32_t type, float value, float& adjustment)
{
    // The wrap flag is stripped first. Move types store the value as it is and turn types store it
    // in radians. Any other type, including combined bits such as 3, leaves the adjustment
    // unchanged.
    switch (type & ~CONTROLLER_WRAPS)
    {
    case MOVE_X:
    case MOVE_Y:
    case MOVE_Z:
        adjustment = value;
        break;
    case TURN_X:
    case TURN_Y:
    case TURN_Z:
        adjustment = value * CONTROLLER_DEGREES_TO_RADIANS;
        break;
    default:
        break;
    }
}

StudioQuaternion StudioAngleQuaternion(const Vector& angles)
{
    // One call for both sine and cosine: posing a skeleton makes many of these.
    float sr, cr, sp, cp, sy, cy;
    sincosf(angles.x * 0.5f, &sr, &cr);
    sincosf(angles.y * 0.5f, &sp, &cp);
    sincosf(angles.z * 0.5f, &sy, &cy);
    return {sr * cp * cy - cr * sp * sy, cr * sp * cy + sr * cp * sy, cr * cp * sy - sr * sp * cy,
            cr * cp * cy + sr * sp * sy};
}

StudioQuaternion StudioSlerp(const StudioQuaternion& p, StudioQuaternion q, float t)
{
    const StudioQuaternion difference = {p.x - q.x, p.y - q.y, p.z - q.z, p.w - q.w};
    const StudioQuaternion sum = {p.x + q.x, p.y + q.y, p.z + q.z, p.w + q.w};
    // q and -q give the same rotation. q is flipped when it lies farther from p than -q does,
    // which is when their dot product is negative, so the blend runs the short way.
    if (Dot(difference, difference) > Dot(sum, sum))
        q = {-q.x, -q.y, -q.z, -q.w};
    return StudioSlerpAsGiven(p, q, t);
}

StudioQuaternion StudioSlerpAsGiven(const StudioQuaternion& p, const StudioQuaternion& q, float t)
{
    const float c = Dot(p, q);
    // The weights start linear and stay so when c is near 1, where sin(omega) would be near zero;
    // otherwise they are replaced by the spherical ones.
    if (1.0f + c > SLERP_EPSILON)
    {
        float a = 1.0f - t;
        float b = t;
        if (1.0f - c > SLERP_EPSILON)
        {
            const float omega = std::acos(c);
            const float s = std::sin(omega);
            a = std::sin((1.0f - t) * omega) / s;
            b = std::sin(t * omega) / s;
        }
        return {a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z, a * p.w + b * q.w};
    }
    // For nearly opposite p and q, p is turned towards r, a quaternion perpendicular to it, over a
    // quarter circle. The result's w is r.w without blending.
    const StudioQuaternion r = {-p.y, p.x, -p.w, p.z};
    const float a = std::sin((1.0f - t) * 0.5f * SLERP_PI);
    const float b = std::sin(t * 0.5f * SLERP_PI);
    return {a * p.x + b * r.x, a * p.y + b * r.y, a * p.z + b * r.z, r.w};
}

StudioMatrix StudioQuaternionMatrix(const StudioQuaternion& q, const Vector& position)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return {{
        {1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * x * y - 2.0f * w * z, 2.0f * x * z + 2.0f * w * y,
         position.x},
        {2.0f * x * y + 2.0f * w * z, 1.0f - 2.0f * x * x - 2.0f * z * z, 2.0f * y * z - 2.0f * w * x,
         position.y},
        {2.0f * x * z - 2.0f * w * y, 2.0f * y * z + 2.0f * w * x, 1.0f - 2.0f * x * x - 2.0f * y * y,
         position.z},
    }};
}

StudioMatrix StudioConcat(const StudioMatrix& a, const StudioMatrix& b)
{
    StudioMatrix out;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // The rotation parts multiply. The translation column becomes a's rotation of b's
            // translation plus a's own, so b is applied to a point first.
            out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
            if (j == 3)
                out.m[i][j] += a.m[i][3];
        }
    }
    return out;
}

StudioMatrix StudioAxisRotation(const Vector& axis, float theta)
{
    const float c = std::cos(theta), s = std::sin(theta);
    const float x = axis.x, y = axis.y, z = axis.z;
    return {{
        {x * x + (1.0f - x * x) * c, x * y * (1.0f - c) - z * s, x * z * (1.0f - c) + y * s, 0.0f},
        {x * y * (1.0f - c) + z * s, y * y + (1.0f - y * y) * c, y * z * (1.0f - c) - x * s, 0.0f},
        {x * z * (1.0f - c) - y * s, y * z * (1.0f - c) + x * s, z * z + (1.0f - z * z) * c, 0.0f},
    }};
}

StudioMatrix StudioEntityMatrix(const Vector& angles, const Vector& origin)
{
    const Vector radians = angles * ENTITY_DEGREES_TO_RADIANS;
    // A point is turned by angles.z about x, then angles.y about z, then -angles.x about y. The
    // origin then fills the translation column, which the rotations leave at zero.
    StudioMatrix m = StudioConcat(StudioConcat(StudioAxisRotation(Vector(0, 1, 0), -radians.x),
                                               StudioAxisRotation(Vector(0, 0, 1), radians.y)),
                                  StudioAxisRotation(Vector(1, 0, 0), radians.z));
    m.m[0][3] = origin.x;
    m.m[1][3] = origin.y;
    m.m[2][3] = origin.z;
    return m;
}
