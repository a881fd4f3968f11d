#pragma once

#include "core/common/Vector.h"

#include <cmath>

// No world reaches past this: the world size is a 32-bit integer, so half of it stays within 2^30. A
// coordinate beyond it (or not a number) has no place in any map, and plane arithmetic on it overflows.
constexpr float FARTHEST_COORDINATE = 1073741824.0f;

inline bool QTE_InsideAnyWorld(const Vector& point)
{
    return std::fabs(point.x) <= FARTHEST_COORDINATE && std::fabs(point.y) <= FARTHEST_COORDINATE &&
           std::fabs(point.z) <= FARTHEST_COORDINATE;
}

class QTE_Document;

// Half the edge of the map's world cube, centred on the origin: half its game's world size; without a
// game (or a size) only the coordinates' own limit holds.
float QTE_MapWorldHalfSize(const QTE_Document* document);

// Brings each coordinate of the point that lies beyond the edge of the map's world (a null document:
// of any world) onto that edge. True when the point moved.
bool QTE_HoldInMapWorld(const QTE_Document* document, Vector& point);

// The least move that brings a box lying wholly outside the map's world in, against its edge: along each
// axis on which the box lies beyond the edge, its far side comes onto that edge. Zero for a box that reaches
// into the world.
Vector QTE_MoveIntoMapWorld(const QTE_Document* document, const Vector& mins, const Vector& maxs);
