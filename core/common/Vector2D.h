#pragma once

// A pair of floats: the texture coordinates of terrain faces. Plain value, copied as bytes.
struct Vector2D
{
    float x, y;

    Vector2D() : x(0.0f), y(0.0f) {}
    Vector2D(float fx, float fy) : x(fx), y(fy) {}
};
