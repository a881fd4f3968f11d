#pragma once

// The three-component vector of the whole system: positions, directions, normals, angles and sizes.
// Plain value, copied as bytes; the same layout is stored in files and plug-in records.
struct Vector
{
    float x, y, z;

    Vector() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}
};
