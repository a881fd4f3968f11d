#pragma once

#include <string>

// A Valve-220 map of the shape of a real community map, made by test code: brushes of 4 to 60 faces
// (most of them six), all inside brush entities, a share of the plane-point coordinates written with
// fractions, and among the brushes the shapes that are hard to build from planes: roofs of two planes a
// fraction of a degree apart, long bevels a few hundredths of a unit wide, prisms of many sides at
// shallow angles. Every plane of every brush bounds a face of the brush, which is wide enough to be
// kept (more than 0.01 units across). The same seed gives the same text.
struct GeneratedMapShape
{
    int brushes = 2600;
    int entities = 400;
    unsigned seed = 87;
};

struct GeneratedMap
{
    std::string text;
    int brushes = 0;
    int faces = 0;
    int coordinates = 0;
    int fractionalCoordinates = 0;
    int slivers = 0;
    int shallowRoofs = 0;
};

GeneratedMap GenerateValveMap(const GeneratedMapShape& shape);
