/*
 * Checks Vector's operators and free functions with exact float comparisons, so each result must
 * round exactly as the expected value does; a division that divides instead of multiplying by a
 * reciprocal fails.
 */
#include "core/common/Vector.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Exact comparison with no tolerance; since 0 and -0 compare equal, the sign of a zero is not
// checked.
void ExpectVectorEq(const Vector& actual, const Vector& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}
} // namespace

TEST(Vector, DivisionByNumberMultipliesByOneReciprocal)
{
    // 5 / 3 and 5 · (1/3) differ in the last bit in single precision.
    const Vector v(5.0f, 7.0f, 10.0f);
    const float reciprocal = 1.0f / 3.0f;
    const Vector expected(5.0f * reciprocal, 7.0f * reciprocal, 10.0f * reciprocal);
    // Guards that the inputs really tell the two ways of dividing apart.
    ASSERT_NE(expected.x, 5.0f / 3.0f);

    ExpectVectorEq(v / 3.0f, expected);
    Vector inPlace = v;
    inPlace /= 3.0f;
    ExpectVectorEq(inPlace, expected);
    Vector out;
    VectorDivide(v, 3.0f, out);
    ExpectVectorEq(out, expected);
}

TEST(Vector, DivisionByVectorGivesZeroForZeroDivisor)
{
    struct Case
    {
        Vector a, b, expected;
    };
    // Each zero divisor component gives a zero result component while the others divide normally,
    // as in 1/2 = 0.5 and 3/4 = 0.75.
    const Case cases[] = {
        {{1, 2, 3}, {2, 0, 4}, {0.5f, 0, 0.75f}},
        {{-1, 5, 7}, {0, 0, 0}, {0, 0, 0}},
        {{0, -6, 1}, {-0.0f, 3, 0}, {0, -2, 0}}, // negative zero is zero too
        {{9, 9, 9}, {3, -3, 0.5f}, {3, -3, 18}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a.x << " " << c.a.y << " " << c.a.z);
        ExpectVectorEq(c.a / c.b, c.expected);
        Vector out;
        VectorSafeDivide(c.a, c.b, out);
        ExpectVectorEq(out, c.expected);
    }
}

TEST(Vector, EqualityIsExact)
{
    const Vector a(1, 2, 3);
    // The next float above 3, so any tolerance in == would show here.
    const Vector b(1, 2, std::nextafter(3.0f, 4.0f));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == Vector(1, 2, 3));
    EXPECT_FALSE(a != Vector(1, 2, 3));
    EXPECT_TRUE(Vector(0, 0, 0) == Vector(-0.0f, 0, 0));
}

TEST(Vector, CrossFollowsRightHandRule)
{
    struct Case
    {
        Vector a, b, expected;
    };
    // Cyclic pairs of axes give the third, the reversed order negates it and parallel vectors give
    // zero; (1,2,3)×(4,5,6) = (2·6−3·5, 3·4−1·6, 1·5−2·4) = (−3, 6, −3).
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}}, {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const Case& c : cases)
        ExpectVectorEq(c.a.Cross(c.b), c.expected);
    // 4 − 10 + 18 = 12.
    EXPECT_EQ(Vector(1, 2, 3).Dot(Vector(4, -5, 6)), 12.0f);
    const float a[3] = {1, 2, 3};
    const float b[3] = {4, -5, 6};
    EXPECT_EQ(DotProduct(a, b), 12.0f);
}

TEST(Vector, ArithmeticAndFreeFunctions)
{
    const Vector a(1, 1, 1);
    const Vector b(0, 1, 0);
    Vector out;
    // VectorMA gives a + 2·b = (1, 1 + 2, 1).
    VectorMA(a, 2.0f, b, out);
    ExpectVectorEq(out, Vector(1, 3, 1));

    VectorAdd(Vector(1, 2, 3), Vector(4, 5, 6), out);
    ExpectVectorEq(out, Vector(5, 7, 9));
    VectorSubtract(Vector(1, 2, 3), Vector(4, 5, 6), out);
    ExpectVectorEq(out, Vector(-3, -3, -3));
    VectorScale(Vector(1, -2, 3), -2.0f, out);
    ExpectVectorEq(out, Vector(-2, 4, -6));
    VectorMultiply(Vector(1, 2, 3), Vector(4, 5, -6), out);
    ExpectVectorEq(out, Vector(4, 10, -18));
    ExpectVectorEq(-Vector(1, -2, 0), Vector(-1, 2, -0.0f));

    Vector v(1, 2, 3);
    v += Vector(1, 1, 1);
    v -= Vector(0, 0, 2);
    v *= 2.0f;
    v *= Vector(1, 0.5f, -1);
    // (1,2,3) + (1,1,1) = (2,3,4), minus (0,0,2) is (2,3,2), doubled is (4,6,4), and times (1,
    // 0.5, −1) gives (4,3,−4).
    ExpectVectorEq(v, Vector(4, 3, -4));
}

TEST(Vector, IndexedComponents)
{
    Vector v;
    v.Set(1, 2, 3);
    v[0] = 7;
    v[2] += 1;
    const Vector& c = v;
    EXPECT_EQ(c[0], 7);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 4);
    ExpectVectorEq(v, Vector(7, 2, 4));
}
