/*
 * Column-major 4×4 matrix helpers that reproduce the fixed-function GL transforms: identity,
 * product, rotation, translation, frustum and perspective projections. QTE_UnProjectPoint
 * multiplies projection by model-view, inverts the result with QTE_InvertMatrix4, and maps a
 * window point back through that inverse.
 */
#include "core/Matrix4.h"

#include "core/common/Vector.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <utility>

Matrix4 Matrix4::Identity()
{
    Matrix4 identity = {};
    for (int i = 0; i < 4; ++i)
        identity.m[i * 4 + i] = 1.0f;
    return identity;
}

// Element (r, c) is the sum over k of a(r, k) × b(k, c), and element (r, c) is stored at m[c * 4 +
// r].
Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 product = {};
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            for (int k = 0; k < 4; ++k)
                product.m[c * 4 + r] += a.m[k * 4 + r] * b.m[c * 4 + k];
        }
    }
    return product;
}

Matrix4 QTE_RotationMatrix4(float degrees, const Vector& axis)
{
    const Vector n = axis / sqrtf(axis.Dot(axis));
    // Example: 90 degrees gives π/2, so c = 0, s = 1 and t = 1.
    const float radians = static_cast<float>(degrees * std::numbers::pi / 180.0);
    const float c = cosf(radians);
    const float s = sinf(radians);
    const float t = 1.0f - c;
    Matrix4 rotation = Matrix4::Identity();
    // Example: with axis z and 90°, m[0] = 0, m[1] = 1, m[4] = -1 and m[5] = 0, so the x axis
    // turns into the y axis.
    rotation.m[0] = n.x * n.x * t + c;
    rotation.m[1] = n.y * n.x * t + n.z * s;
    rotation.m[2] = n.z * n.x * t - n.y * s;
    rotation.m[4] = n.x * n.y * t - n.z * s;
    rotation.m[5] = n.y * n.y * t + c;
    rotation.m[6] = n.z * n.y * t + n.x * s;
    rotation.m[8] = n.x * n.z * t + n.y * s;
    rotation.m[9] = n.y * n.z * t - n.x * s;
    rotation.m[10] = n.z * n.z * t + c;
    return rotation;
}

Matrix4 QTE_TranslationMatrix4(const Vector& offset)
{
    Matrix4 translation = Matrix4::Identity();
    // The offset goes in the fourth column, so it is added to points whose w is 1.
    translation.m[12] = offset.x;
    translation.m[13] = offset.y;
    translation.m[14] = offset.z;
    return translation;
}

bool QTE_InvertMatrix4(const Matrix4& in, Matrix4& out)
{
    // Each working row is a row of the matrix followed by the same row of the identity.
    double rows[4][8];
    double* row[4];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // Reading m[c * 4 + r] makes each working row a true row of the matrix.
            rows[r][c] = in.m[c * 4 + r];
            rows[r][4 + c] = r == c ? 1.0 : 0.0;
        }
        row[r] = rows[r];
    }

    // Only pointers are swapped during pivoting, so rows never move in memory.
    for (int k = 0; k < 3; ++k)
    {
        // One bottom-up pass of pairwise swaps brings the largest value of column k to row k.
        for (int i = 3; i > k; --i)
        {
            if (fabs(row[i][k]) > fabs(row[i - 1][k]))
                std::swap(row[i], row[i - 1]);
        }
        // The pivot is the largest magnitude left in column k, so a zero here means that column is
        // zero from row k down.
        if (row[k][k] == 0.0)
            return false;
        for (int i = k + 1; i < 4; ++i)
        {
            double factor = row[i][k] / row[k][k];
            // Column k below the pivot is not cleared. Later steps read only columns to the right
            // of k.
            for (int j = k + 1; j < 8; ++j)
                row[i][j] -= factor * row[k][j];
        }
    }
    // The loop stops at k = 2, so the last pivot is checked here.
    if (row[3][3] == 0.0)
        return false;

    // Back substitution: the rows below are already solved, the nearest one is taken first.
    for (int k = 3; k >= 0; --k)
    {
        for (int c = 4; c < 8; ++c)
        {
            double value = row[k][c];
            for (int j = 3; j > k; --j)
                value -= row[k][j] * row[j][c];
            row[k][c] = value / row[k][k];
        }
    }

    Matrix4 inverse;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            double value = row[r][4 + c];
            // A nearly singular matrix can have an inverse beyond float range: no usable result.
            if (!(fabs(value) <= FLT_MAX))
                return false;
            inverse.m[c * 4 + r] = static_cast<float>(value);
        }
    }
    // out is written only after every value has passed the check. Because in was fully copied into
    // rows first, in and out may be the same matrix.
    out = inverse;
    return true;
}

void QTE_FrustumMatrix(Matrix4& out, float left, float right, float bottom, float top, float zNear,
                       float zFar)
{
    out = {};
    out.m[0] = 2.0f * zNear / (right - left);
    out.m[5] = 2.0f * zNear / (top - bottom);
    out.m[8] = (right + left) / (right - left);
    out.m[9] = (top + bottom) / (top - bottom);
    out.m[10] = -(zFar + zNear) / (zFar - zNear);
    // The -1 in row 3 makes w equal to -z, which gives the perspective divide.
    out.m[11] = -1.0f;
    out.m[14] = -2.0f * zNear * zFar / (zFar - zNear);
}

void QTE_PerspectiveMatrix(Matrix4& out, float fovDegrees, float aspect, float zNear, float zFar)
{
    // The angle is halved by dividing by 360 instead of 180. Example: 90° and zNear 1 give top = 1
    // and right = aspect.
    float top = static_cast<float>(tan(fovDegrees * std::numbers::pi / 360.0) * zNear);
    float right = top * aspect;
    QTE_FrustumMatrix(out, -right, right, -top, top, zNear, zFar);
}

bool QTE_UnProjectPoint(const Vector& window, const Matrix4& modelView, const Matrix4& projection,
                        const int viewport[4], Vector& out)
{
    // Inverting the combined matrix maps normalised device coordinates straight back to object
    // space.
    const Matrix4 product = projection * modelView;
    Matrix4 inverse;
    if (!QTE_InvertMatrix4(product, inverse) || viewport[2] == 0 || viewport[3] == 0)
        return false;
    // Window coordinates to normalised device coordinates, each from -1 to 1.
    const float device[4] = {(window.x - viewport[0]) / viewport[2] * 2.0f - 1.0f,
                             (window.y - viewport[1]) / viewport[3] * 2.0f - 1.0f, window.z * 2.0f - 1.0f,
                             1.0f};
    float point[4];
    for (int r = 0; r < 4; ++r)
    {
        point[r] = 0.0f;
        for (int k = 0; k < 4; ++k)
            point[r] += inverse.m[k * 4 + r] * device[k];
    }
    // A w of 0 means the point lies at infinity.
    if (point[3] == 0.0f)
        return false;
    out.Set(point[0] / point[3], point[1] / point[3], point[2] / point[3]);
    return true;
}
