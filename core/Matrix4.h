#pragma once

struct Vector;

// A 4×4 matrix in OpenGL's column order: the element in row r and column c is m[c * 4 + r].
struct Matrix4
{
    float m[16];

    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }

    static Matrix4 Identity();
};

// a × b in GL order: b is applied to a point first, as glMultMatrixf(b) after a.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);
// The rotation glRotatef makes: degrees about the axis, counter-clockwise looking against it.
Matrix4 QTE_RotationMatrix4(float degrees, const Vector& axis);
// The translation glTranslatef makes.
Matrix4 QTE_TranslationMatrix4(const Vector& offset);

// Gauss–Jordan elimination with partial pivoting in double precision. A singular matrix, or one
// whose inverse does not fit in floats, gives false and leaves out untouched. in and out may be the
// same matrix.
bool QTE_InvertMatrix4(const Matrix4& in, Matrix4& out);

// The perspective matrix of the near-plane rectangle, as glFrustum builds it.
void QTE_FrustumMatrix(Matrix4& out, float left, float right, float bottom, float top, float zNear,
                       float zFar);
// The perspective matrix of a vertical field of view in degrees, as gluPerspective builds it.
void QTE_PerspectiveMatrix(Matrix4& out, float fovDegrees, float aspect, float zNear, float zFar);

// The point whose window coordinates (x and y in pixels from the viewport's lower left corner, z the
// depth from 0 to 1) the matrices and viewport (x, y, width, height) give, as gluUnProject finds it.
// False, with out untouched, when projection × model-view cannot be inverted or the point lies at
// infinity.
bool QTE_UnProjectPoint(const Vector& window, const Matrix4& modelView, const Matrix4& projection,
                        const int viewport[4], Vector& out);
