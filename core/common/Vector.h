#pragma once

// The three-component vector of the whole system: positions, directions, normals, angles and sizes.
// Plain value, copied as bytes; the same layout is stored in files and plug-in records.
struct Vector
{
    float x, y, z;

    Vector() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}

    void Set(float fx, float fy, float fz)
    {
        x = fx;
        y = fy;
        z = fz;
    }

    // Component 0, 1 or 2; any other index reaches z rather than memory past the vector.
    float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }
    float operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }

    Vector& operator+=(const Vector& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector& operator-=(const Vector& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector& operator*=(const Vector& v)
    {
        x *= v.x;
        y *= v.y;
        z *= v.z;
        return *this;
    }
    // One reciprocal, three products: may differ in the last bit from three divisions.
    Vector& operator/=(float s) { return *this *= 1.0f / s; }

    Vector operator-() const { return Vector(-x, -y, -z); }
    Vector operator+(const Vector& v) const { return Vector(x + v.x, y + v.y, z + v.z); }
    Vector operator-(const Vector& v) const { return Vector(x - v.x, y - v.y, z - v.z); }
    Vector operator*(float s) const { return Vector(x * s, y * s, z * s); }
    Vector operator*(const Vector& v) const { return Vector(x * v.x, y * v.y, z * v.z); }
    Vector operator/(float s) const { return *this * (1.0f / s); }
    // Componentwise; a zero divisor component yields 0 instead of infinity.
    Vector operator/(const Vector& v) const
    {
        return Vector(v.x == 0.0f ? 0.0f : x / v.x, v.y == 0.0f ? 0.0f : y / v.y,
                      v.z == 0.0f ? 0.0f : z / v.z);
    }

    // Exact comparison; tolerances belong to the geometry functions.
    bool operator==(const Vector& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector& v) const { return !(*this == v); }

    float Dot(const Vector& v) const { return x * v.x + y * v.y + z * v.z; }
    // this × v
    Vector Cross(const Vector& v) const
    {
        return Vector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
};
static_assert(sizeof(Vector) == 12, "Vector is stored as three floats");

inline void VectorAdd(const Vector& a, const Vector& b, Vector& out)
{
    out = a + b;
}

inline void VectorSubtract(const Vector& a, const Vector& b, Vector& out)
{
    out = a - b;
}

inline void VectorScale(const Vector& a, float s, Vector& out)
{
    out = a * s;
}

inline void VectorMultiply(const Vector& a, const Vector& b, Vector& out)
{
    out = a * b;
}

inline void VectorDivide(const Vector& a, float s, Vector& out)
{
    out = a / s;
}

// Componentwise a / b, 0 where b's component is 0.
inline void VectorSafeDivide(const Vector& a, const Vector& b, Vector& out)
{
    out = a / b;
}

// a + s · b
inline void VectorMA(const Vector& a, float s, const Vector& b, Vector& out)
{
    out = a + b * s;
}

inline float DotProduct(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
