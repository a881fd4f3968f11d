#pragma once

#include "core/common/PreciseVector.h"

#include <array>
#include <string>
#include <vector>

// The brushes of a .map text as the map's compilers read them: each a list of planes given by three
// points, the face lines of one "{ ... }" block inside an entity.
struct MapBrushPlanes
{
    std::vector<std::array<PreciseVector, 3>> planes;
};

// Every brush of the text in file order (the entities' order, then each entity's brushes in order).
std::vector<MapBrushPlanes> ReadMapBrushPlanes(const std::string& text);

// The compilers' rule for a brush, checked in long double on its own: the half-spaces behind its planes
// (each normal along (p0 − p1) × (p2 − p1)) enclose a closed convex polytope, and every plane bounds a
// face of it with an area above minArea. False with the reason when it does not hold.
bool MeetsCompilerBrushRule(const MapBrushPlanes& brush, double minArea, std::string* why);
