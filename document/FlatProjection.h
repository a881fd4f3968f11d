#pragma once

#include <optional>

// A 2D view looks along one world axis: how far a unit along it moves the window depth, which tells
// which of two points on one screen spot is nearer.
struct QTE_FlatProjection
{
    int depthAxis = 2;
    double depthScale = 0.0;
};

// The view drawn now, when it looks straight along the given world axis with parallel rays and the
// nearer fragment wins: then points that differ only in depth land on the very same screen spot.
// Otherwise (a turned or perspective view, another depth test) nothing is known to be hidden.
std::optional<QTE_FlatProjection> QTE_CurrentFlatProjection(int depthAxis);
