/*
 * Checks the 4×4 matrix helpers, which keep sixteen floats in column order, so element c·4+r holds
 * row r, column c. An inverse is checked by multiplying it back to the identity, and a singular or
 * out-of-range result must leave the output as it was. The projection, frustum and unproject
 * helpers are compared with worked values. Rotations, translations and products are applied to
 * points by hand, using the same column layout.
 */
#include "core/Matrix4.h"

#include "core/common/Vector.h"

#include <gtest/gtest.h>

namespace
{
// Turns a matrix written row by row, as it reads on paper, into column order: rows[0][3], for
// example, becomes element 12, where the x translation sits.
Matrix4 FromRows(const float (&rows)[4][4])
{
    Matrix4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[c * 4 + r] = rows[r][c];
    return m;
}
} // namespace

TEST(Matrix4, InverseTimesMatrixIsIdentity)
{
    struct Case
    {
        const char* name;
        float rows[4][4];
    };
    const Case cases[] = {
        {"identity", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {"translation and scale", {{2, 0, 0, 5}, {0, 3, 0, -7}, {0, 0, 0.5f, 1}, {0, 0, 0, 1}}},
        // Zero pivots on the diagonal: only row swaps make this invertible.
        {"permutation", {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}}},
        {"zero in the corner", {{0, 2, 1, 3}, {1, 0, 4, 2}, {3, 1, 0, 5}, {2, 4, 1, 0}}},
        {"perspective", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -3}, {0, 0, -1, 0}}},
        {"dense", {{4, -2, 1, 7}, {3, 6, -4, 2}, {2, 1, 8, -3}, {-1, 5, 2, 9}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Matrix4 m = FromRows(c.rows);
        Matrix4 inverse;
        ASSERT_TRUE(QTE_InvertMatrix4(m, inverse));
        const Matrix4 product = m * inverse;
        // The diagonal elements are 0, 5, 10 and 15, exactly the indices divisible by 5, so those
        // must be 1 and the rest 0.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5) << "element " << i;
    }
}

TEST(Matrix4, InverseOfColumnOrderMatrix)
{
    // Translation by (1, 2, 3) sits in elements 12 to 14; its inverse translates back.
    Matrix4 m = Matrix4::Identity();
    m[12] = 1;
    m[13] = 2;
    m[14] = 3;
    // The input and the output are the same object, and the inverse must still come out right.
    ASSERT_TRUE(QTE_InvertMatrix4(m, m)); // in place
    EXPECT_FLOAT_EQ(m[12], -1);
    EXPECT_FLOAT_EQ(m[13], -2);
    EXPECT_FLOAT_EQ(m[14], -3);
    EXPECT_FLOAT_EQ(m[15], 1);
}

TEST(Matrix4, SingularMatrixLeavesOutputUntouched)
{
    struct Case
    {
        const char* name;
        float rows[4][4];
    };
    const Case cases[] = {
        {"zero", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"zero column", {{1, 0, 2, 0}, {3, 0, 4, 0}, {5, 0, 6, 0}, {7, 0, 8, 1}}},
        {"equal rows", {{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
        {"dependent rows", {{1, 2, 3, 4}, {2, 4, 6, 8}, {5, 6, 7, 8}, {0, 0, 0, 1}}},
        {"last pivot zero", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}},
        // Invertible in exact arithmetic, but the inverse's 1e39 does not fit in a float.
        {"inverse beyond float range", {{1e-39f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    };
    for (const Case& c : cases)
    {
        Matrix4 out;
        // Fills the output with the distinct values 42 to 57, so any partial write on failure
        // shows up.
        for (int i = 0; i < 16; ++i)
            out[i] = 42.0f + i;
        EXPECT_FALSE(QTE_InvertMatrix4(FromRows(c.rows), out)) << c.name;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(out[i], 42.0f + i) << c.name << " element " << i;
    }
}

TEST(Matrix4, ProjectionMatrices)
{
    Matrix4 m;
    // A 90° view, aspect 1, near 1 and far 3: the focal term 1/tan(45°) is 1, element 10 is
    // (3+1)/(1−3) = −2 and element 14 is 2·3·1/(1−3) = −3.
    QTE_PerspectiveMatrix(m, 90, 1, 1, 3);
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE(i);
        switch (i)
        {
        case 0:
        case 5:
            EXPECT_FLOAT_EQ(m[i], 1);
            break;
        case 10:
            EXPECT_FLOAT_EQ(m[i], -2);
            break;
        case 11:
            // The −1 that copies −z into w needs no arithmetic, so it is compared exactly.
            EXPECT_EQ(m[i], -1);
            break;
        case 14:
            EXPECT_FLOAT_EQ(m[i], -3);
            break;
        default:
            EXPECT_EQ(m[i], 0);
        }
    }

    // An off-centre rectangle: the centre terms land in elements 8 and 9.
    QTE_FrustumMatrix(m, -1, 3, -2, 2, 2, 10);
    EXPECT_FLOAT_EQ(m[0], 1);    // 2·2 / 4
    EXPECT_FLOAT_EQ(m[5], 1);    // 2·2 / 4
    EXPECT_FLOAT_EQ(m[8], 0.5f); // (3 − 1) / 4
    EXPECT_FLOAT_EQ(m[9], 0);
    EXPECT_FLOAT_EQ(m[10], -1.5f); // −12 / 8
    EXPECT_FLOAT_EQ(m[14], -5);    // −2·2·10 / 8

    QTE_PerspectiveMatrix(m, 60, 2, 1, 100);
    EXPECT_FLOAT_EQ(m[5], 1.7320508f); // 1 / tan(30°)
    EXPECT_FLOAT_EQ(m[0], m[5] / 2);
}

TEST(Matrix4, UnProjectMapsWindowPointsBackAndRefusesASingularProjection)
{
    const int viewport[4] = {10, 20, 100, 50};
    Matrix4 modelView = Matrix4::Identity();
    modelView[12] = 5.0f;
    Vector out;
    // Identity projection: the viewport's corners are -1 and 1 in device coordinates, less the shift.
    ASSERT_TRUE(QTE_UnProjectPoint(Vector(110, 20, 1), modelView, Matrix4::Identity(), viewport, out));
    // x 110 is the viewport's right edge (10 + 100), so device x is 1, and the model-view shift of
    // 5 takes it to −4. y 20 is the bottom edge, giving −1, and depth 1 stays z 1.
    EXPECT_EQ(out, Vector(-4, -1, 1));
    ASSERT_TRUE(QTE_UnProjectPoint(Vector(60, 45, 0.5f), modelView, Matrix4::Identity(), viewport, out));
    // x 60 and y 45 are the viewport centre and depth 0.5 is mid-range, so the device point is the
    // origin and only the −5 shift is left.
    EXPECT_EQ(out, Vector(-5, 0, 0));

    Matrix4 flat = Matrix4::Identity();
    // Zeroing element 10 makes the projection singular, so unprojecting must fail and leave out as
    // it was.
    flat[10] = 0.0f;
    out = Vector(7, 7, 7);
    EXPECT_FALSE(QTE_UnProjectPoint(Vector(60, 45, 0.5f), modelView, flat, viewport, out));
    EXPECT_EQ(out, Vector(7, 7, 7));
}

TEST(Matrix4, RotationsTranslationsAndProductsMovePointsAsGLDoes)
{
    // The product applies its right factor first: a point is moved, then turned.
    const Matrix4 moveThenTurn =
        QTE_RotationMatrix4(90.0f, Vector(0, 0, 1)) * QTE_TranslationMatrix4(Vector(1, 0, 0));
    struct Case
    {
        const char* name;
        Matrix4 matrix;
        Vector point, expected;
    };
    // In the product case, (1,0,0) is first translated to (2,0,0) and then turned a quarter about
    // z to (0,2,0).
    const Case cases[] = {
        {"a quarter turn about z takes x to y",
         QTE_RotationMatrix4(90.0f, Vector(0, 0, 1)),
         {1, 0, 0},
         {0, 1, 0}},
        {"and y to -x", QTE_RotationMatrix4(90.0f, Vector(0, 0, 1)), {0, 1, 0}, {-1, 0, 0}},
        {"about x takes y to z", QTE_RotationMatrix4(90.0f, Vector(1, 0, 0)), {0, 1, 0}, {0, 0, 1}},
        {"about y takes z to x", QTE_RotationMatrix4(90.0f, Vector(0, 1, 0)), {0, 0, 1}, {1, 0, 0}},
        {"the axis need not be of unit length",
         QTE_RotationMatrix4(-90.0f, Vector(0, 0, 5)),
         {1, 0, 0},
         {0, -1, 0}},
        {"translation", QTE_TranslationMatrix4(Vector(1, -2, 3)), {1, 1, 1}, {2, -1, 4}},
        {"product", moveThenTurn, {1, 0, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases)
    {
        const Matrix4& m = c.matrix;
        const Vector p = c.point;
        // Applies the matrix to the point as a column vector with w 1: result row r reads elements
        // r, r+4 and r+8, plus the translation in r+12.
        const Vector moved(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                           m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                           m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
        EXPECT_NEAR(moved.x, c.expected.x, 1e-6f) << c.name;
        EXPECT_NEAR(moved.y, c.expected.y, 1e-6f) << c.name;
        EXPECT_NEAR(moved.z, c.expected.z, 1e-6f) << c.name;
    }
}
