// The arithmetic of studio-model posing: frames, controllers, quaternions, slerp, blends and matrices.

#include "plugins/Pavrel/StudioMath.h"
#include "plugins/Pavrel/StudioModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// NaN and the infinities check that StudioFixFrame gives 0 for non-finite frames.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
// S45 is about 0.7071, the component a quarter turn puts on its axis and on w.
const float S45 = std::sin(0.785398163f);

// Each component is compared on its own within 1e-5, so q and -q count as different even though
// they are the same rotation.
void ExpectQuaternion(const StudioQuaternion& q, float x, float y, float z, float w)
{
    EXPECT_NEAR(q.x, x, 1e-5f);
    EXPECT_NEAR(q.y, y, 1e-5f);
    EXPECT_NEAR(q.z, z, 1e-5f);
    EXPECT_NEAR(q.w, w, 1e-5f);
}

void ExpectVector(const Vector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}
} // namespace

// Looping wraps with a period of count - 1: 12.5 over 10 frames gives 12.5 - 9 = 3.5, -20 gives
// -20 + 27 = 7, and 9 gives 0. Without looping the frame clamps to 0 and just under 9. Counts of 1
// or less give 0.
TEST(StudioMath, FramesWrapOrClamp)
{
    const struct
    {
        float frame;
        int32_t count;
        bool loops;
        float expected;
    } cases[] = {
        {12.5f, 10, true, 3.5f},
        {12.5f, 10, false, 8.999f},
        {-3.0f, 10, false, 0.0f},
        {4.25f, 10, false, 4.25f},
        {-2.5f, 10, true, 6.5f},
        {-20.0f, 10, true, 7.0f},
        {9.0f, 10, true, 0.0f},
        {5.0f, 1, true, 0.0f},
        {5.0f, 0, true, 0.0f},
        {5.0f, 0, false, 0.0f},
        {5.0f, -2147483647 - 1, true, 0.0f},
        {NaN, 10, true, 0.0f},
        {INF, 10, false, 0.0f},
        {-INF, 10, true, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.frame) + " of " + std::to_string(c.count) +
                     (c.loops ? " looping" : ""));
        EXPECT_NEAR(StudioFixFrame(c.frame, c.count, c.loops), c.expected, 1e-5f);
    }
}

// With the 0x8000 bit the byte is scaled by 1.40625 and added to start, and end is ignored.
// Without it, start and end are blended by byte / 255: 127 gives v, 255 gives end, and 0 gives
// start. Indexes 4, 99 and -1 fall outside the four bytes and yield start.
TEST(StudioMath, ControllerValues)
{
    const uint8_t bytes[4] = {10, 127, 255, 0};
    const float v = 127.0f / 255.0f;
    const struct
    {
        int32_t type;
        float start;
        float end;
        int32_t index;
        float expected;
    } cases[] = {
        {0x8000 | 8, 5.0f, 90.0f, 0, 10 * 1.40625f + 5.0f},
        {0x8000 | 8, 0.0f, 0.0f, 1, 127 * 1.40625f},
        {8, -10.0f, 10.0f, 1, (1 - v) * -10.0f + v * 10.0f},
        {1, 0.0f, 255.0f, 1, 127.0f},
        {2, 3.0f, 7.0f, 2, 7.0f},
        {4, 3.0f, 7.0f, 3, 3.0f},
        {8, 3.0f, 7.0f, 4, 3.0f},
        {8, 3.0f, 7.0f, 99, 3.0f},
        {8, 3.0f, 7.0f, -1, 3.0f},
        {0x8000 | 8, 3.0f, 7.0f, -1, 3.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("type " + std::to_string(c.type) + " index " + std::to_string(c.index));
        EXPECT_NEAR(StudioControllerValue(c.type, c.start, c.end, c.index, bytes), c.expected, 1e-4f);
    }
}

// adjustment starts at -1, so types that are not handled leave it visibly unchanged. Types 1, 2
// and 4 take 30 as it is, while 8, 16 and 32 (also with 0x8000) convert 30 degrees to radians.
// Types 0, 64 and the mixed 3 are ignored.
TEST(StudioMath, ControllerAdjustmentsByType)
{
    const struct
    {
        int32_t type;
        float expected;
    } cases[] = {
        {1, 30.0f},
        {2, 30.0f},
        {4, 30.0f},
        {8, 30.0f * 0.017453293f},
        {16, 30.0f * 0.017453293f},
        {32, 30.0f * 0.017453293f},
        {0x8000 | 32, 30.0f * 0.017453293f},
        {0, -1.0f},
        {64, -1.0f},
        {3, -1.0f},
    };
    for (const auto& c : cases)
    {
        float adjustment = -1.0f;
        StudioAdjustController(c.type, 30.0f, adjustment);
        EXPECT_FLOAT_EQ(adjustment, c.expected) << "type " << c.type;
    }
}

// Angles are radians; half is a quarter turn. A single axis puts S45 on that axis and on w, while
// the mixed cases fix the order of composition: x then z gives all 0.5, and x then y flips z to
// -0.5.
TEST(StudioMath, QuaternionsOfAngles)
{
    const float half = 1.5707963f;
    ExpectQuaternion(StudioAngleQuaternion(Vector(0, 0, 0)), 0, 0, 0, 1);
    ExpectQuaternion(StudioAngleQuaternion(Vector(half, 0, 0)), S45, 0, 0, S45);
    ExpectQuaternion(StudioAngleQuaternion(Vector(0, half, 0)), 0, S45, 0, S45);
    ExpectQuaternion(StudioAngleQuaternion(Vector(0, 0, half)), 0, 0, S45, S45);
    ExpectQuaternion(StudioAngleQuaternion(Vector(half, 0, half)), 0.5f, 0.5f, 0.5f, 0.5f);
    ExpectQuaternion(StudioAngleQuaternion(Vector(half, half, 0)), 0.5f, 0.5f, -0.5f, 0.5f);
}

// Halfway from identity to a quarter turn about z is an eighth turn, whose half angle is
// 0.39269908, giving s22 and c22.
TEST(StudioMath, Slerp)
{
    const StudioQuaternion identity = {0, 0, 0, 1};
    const StudioQuaternion quarterZ = {0, 0, S45, S45};
    const float s22 = std::sin(0.39269908f), c22 = std::cos(0.39269908f);
    const struct
    {
        const char* name;
        StudioQuaternion p, q;
        float t;
        StudioQuaternion expected;
    } cases[] = {
        {"equal", quarterZ, quarterZ, 0.3f, quarterZ},
        {"halfway", identity, quarterZ, 0.5f, {0, 0, s22, c22}},
        {"start", identity, quarterZ, 0.0f, identity},
        {"end", identity, quarterZ, 1.0f, quarterZ},
        // The same rotation stored negated: the shorter arc is no arc at all.
        {"opposite", identity, {0, 0, 0, -1}, 0.5f, identity},
        {"negated target", identity, {0, 0, -S45, -S45}, 0.5f, {0, 0, s22, c22}},
        // Too close for the sines: a straight blend.
        {"near-equal", identity, {1e-5f, 0, 0, 1}, 0.5f, {0.5e-5f, 0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const StudioQuaternion q = StudioSlerp(c.p, c.q, c.t);
        ExpectQuaternion(q, c.expected.x, c.expected.y, c.expected.z, c.expected.w);
    }
}

// Opposite quaternions taken as given blend through the rotation a half turn away from p.
TEST(StudioMath, SlerpOfOppositeQuaternionsAsGiven)
{
    // p has unit length: 0.01 + 0.04 + 0.09 + 0.86 ≈ 1.
    const StudioQuaternion p = {0.1f, 0.2f, 0.3f, 0.927362f};
    const StudioQuaternion minusP = {-p.x, -p.y, -p.z, -p.w};
    const struct
    {
        float t;
        float a;
        float b;
    } cases[] = {{0.0f, 1.0f, 0.0f}, {0.5f, S45, S45}, {1.0f, 0.0f, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        // Unlike StudioSlerp, this does not flip minusP onto p's side; t = 0 gives p, and t = 0.5
        // weights p and the perpendicular rotation by S45 each.
        const StudioQuaternion q = StudioSlerpAsGiven(p, minusP, c.t);
        // r = (-p.y, p.x, -p.w, p.z); w is r's.
        ExpectQuaternion(q, c.a * p.x + c.b * -p.y, c.a * p.y + c.b * p.x, c.a * p.z + c.b * -p.w, p.z);
    }
}

// Positions blend linearly and rotations by slerp; t = 0.25 moves a quarter of the way, to (1, -2,
// 0.5) and an eighth turn. t outside 0..1 clamps: -1 keeps a and 2 gives b. Only entry 0 is set
// and checked.
TEST(StudioMath, BlendedPoses)
{
    RE_StudioModel::BonePose a{}, b{};
    a.rotations[0] = {0, 0, 0, 1};
    b.rotations[0] = {0, 0, S45, S45};
    a.positions[0] = Vector(0, 0, 0);
    b.positions[0] = Vector(4, -8, 2);
    const struct
    {
        float t;
        Vector position;
        float angle; // about z, radians
    } cases[] = {
        {0.25f, Vector(1, -2, 0.5f), 0.39269908f},
        {-1.0f, Vector(0, 0, 0), 0.0f},
        {2.0f, Vector(4, -8, 2), 1.5707963f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        RE_StudioModel::BonePose blended = a;
        RE_StudioModel::BlendPoses(blended, b, c.t, 1);
        ExpectVector(blended.positions[0], c.position.x, c.position.y, c.position.z);
        ExpectQuaternion(blended.rotations[0], 0, 0, std::sin(c.angle / 2), std::cos(c.angle / 2));
    }
}

TEST(StudioMath, QuaternionMatricesAndProducts)
{
    // A quarter turn about z sends (1,0,0) to (0,1,0), then (1,2,3) is added: (1,3,3). Likewise
    // (0,1,0) turns to (-1,0,0), giving (0,2,3).
    const StudioMatrix turn = StudioQuaternionMatrix({0, 0, S45, S45}, Vector(1, 2, 3));
    ExpectVector(StudioTransform(turn, Vector(1, 0, 0)), 1, 3, 3);
    ExpectVector(StudioTransform(turn, Vector(0, 1, 0)), 0, 2, 3);
    // The child's offset is turned by the parent and moved by the parent's position.
    const StudioMatrix child = StudioQuaternionMatrix({0, 0, 0, 1}, Vector(5, 0, 0));
    // The child's origin (5,0,0) is turned to (0,5,0) and moved by (1,2,3), giving (1,7,3).
    const StudioMatrix both = StudioConcat(turn, child);
    ExpectVector(StudioTransform(both, Vector(0, 0, 0)), 1, 7, 3);
    ExpectVector(StudioTransform(both, Vector(1, 0, 0)), 1, 8, 3);
}

// Angles are degrees in pitch, yaw, roll order. Yaw 90 turns +X to +Y, a positive pitch of 90
// turns +X to +Z, and roll 90 turns +Y to +Z.
TEST(StudioMath, EntityPlacement)
{
    const struct
    {
        const char* name;
        Vector angles;
        Vector origin;
        Vector point;
        Vector expected;
    } cases[] = {
        {"none", Vector(0, 0, 0), Vector(0, 0, 0), Vector(1, 2, 3), Vector(1, 2, 3)},
        {"moved", Vector(0, 0, 0), Vector(10, 20, 30), Vector(1, 0, 0), Vector(11, 20, 30)},
        {"yaw 90", Vector(0, 90, 0), Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)},
        {"pitch 90", Vector(90, 0, 0), Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1)},
        {"roll 90", Vector(0, 0, 90), Vector(0, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)},
        // The pitch turns about the world's Y after the yaw: yawed to -X, then pitched down.
        {"yaw 180 then pitch 90", Vector(90, 180, 0), Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 0, -1)},
        {"yaw 90 then pitch 90", Vector(90, 90, 0), Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector v = StudioTransform(StudioEntityMatrix(c.angles, c.origin), c.point);
        ExpectVector(v, c.expected.x, c.expected.y, c.expected.z);
    }
}
