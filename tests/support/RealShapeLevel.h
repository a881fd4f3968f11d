#pragma once

#include <string>
#include <utility>
#include <vector>

// A generated level shaped as a real community map is, rather than as a grid of world boxes: every brush
// sits in a brush entity (428: func_group and func_detail most, doors, walls, illusionaries and
// triggers), 521 point entities (lights, sprites, sounds, scripted sequences, models), 166 textures of
// which 9 are animated ("+0", "+A") and 5 random-tiled ("-0"), 2,646 brushes of 4 to 60 faces (6.4 on
// average), an extent of about 5,500 x 3,300 x 4,200 units, and turned brushes whose corners fall between
// whole units.
struct RealShapePoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A convex polygon whose corners run so that (p0 - p1) x (p2 - p1) points out of its brush.
struct RealShapeFace
{
    std::vector<RealShapePoint> corners;
    int texture = 0;
};

struct RealShapeBrush
{
    std::vector<RealShapeFace> faces;
};

struct RealShapeEntity
{
    std::string className;
    // Keys besides the class name, in order.
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<RealShapeBrush> brushes;
};

struct RealShapeLevel
{
    std::vector<std::string> textures;
    // The world first (no brushes), then the brush entities, then the point entities.
    std::vector<RealShapeEntity> entities;
    int brushes = 0;
    int faces = 0;
};

const RealShapeLevel& TheRealShapeLevel();
// The slice of the level the editing sequences start from: the world, the first 40 brush entities and the
// first 40 point entities, enough for its shapes and classes, few enough that a command and its checks
// stay well under a second.
RealShapeLevel RealShapeStartSlice();
// The level as a Half-Life v220 map: each face by its first three corners.
std::string RealShapeMapText(const RealShapeLevel& level);
