/*
 * Builds a made-up level of fixed shape and writes any level as map text. The level has one world
 * entity, 428 brush entities sharing 2,646 brushes, and 521 point entities. MakeLevel puts each
 * entity at a grid cell's centre and derives every brush's form and textures from Hash of its
 * index alone. TheRealShapeLevel builds the level once and keeps it; RealShapeStartSlice copies it
 * and keeps a leading part. RealShapeMapText writes entities, keys, brushes and faces in order,
 * three corners per face.
 */
#include "tests/support/RealShapeLevel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace
{
// MakeLevel shares these out: each of the 428 brush entities gets 2646 / 428 = 6, and the first
// 2646 % 428 = 78 entities get one more.
constexpr int BRUSHES = 2646;
// Length of the texture table. MakeBrush takes every texture index modulo this, and TextureNames
// pads with numbered names until it is reached.
constexpr int TEXTURES = 166;

// The brush entities by class, as the real map has them.
constexpr std::pair<const char*, int> BRUSH_CLASSES[] = {
    {"func_group", 234}, {"func_detail", 161},    {"func_door", 12},
    {"func_wall", 10},   {"func_illusionary", 6}, {"trigger_multiple", 5},
};
// Point entities own no cell of their own; MakeLevel places them in the brush entities' cells.
constexpr std::pair<const char*, int> POINT_CLASSES[] = {
    {"light", 220},          {"env_sprite", 60}, {"ambient_generic", 70},  {"scripted_sequence", 41},
    {"monster_generic", 60}, {"info_node", 69},  {"info_player_start", 1},
};

// Each entity owns a cell of a grid of 18 x 11 cells on three floors.
constexpr int COLUMNS = 18;
constexpr int ROWS = 11;
constexpr double CELL = 300.0;
// Cells are 300 apart, so the 288-wide floor slabs leave a 12-unit gap between neighbours. Floors
// step up by 1900 from -2100.
constexpr double FLOOR_HEIGHT = 1900.0;

// Mixes a value's bits by xor-shifts and multiplications. All the level's variety comes from
// slices of its result, so equal inputs always give equal brushes and positions.
uint32_t Hash(uint32_t value)
{
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value;
}

std::vector<std::string> TextureNames()
{
    std::vector<std::string> names;
    for (const char* animated : {"+0LAB1_W4", "+1LAB1_W4", "+0BUTTON", "+1BUTTON", "+AFAN", "+0SCREEN",
                                 "+1SCREEN", "+ALIGHT", "+0WATER"})
        names.emplace_back(animated);
    for (const char* tiled : {"-0CRATE", "-1CRATE", "-0ROCK", "-1ROCK", "-2ROCK"})
        names.emplace_back(tiled);
    // Nine animated and five tiled names come before this one, so it sits at index 14. MakeBrush
    // gives that index to every trigger face.
    names.emplace_back("AAATRIGGER");
    char name[16];
    while (names.size() < TEXTURES)
    {
        // Each padded name carries its own index, from WALL015 up to WALL165, which fits the
        // 16-byte buffer.
        std::snprintf(name, sizeof name, "WALL%03zu", names.size());
        names.emplace_back(name);
    }
    return names;
}

RealShapePoint At(double x, double y, double z)
{
    return {x, y, z};
}

// A prism over a convex ring of corners counter-clockwise seen from above, from z0 to z1: the top, the
// bottom, then a side along each edge of the ring.
RealShapeBrush Prism(const std::vector<std::pair<double, double>>& ring, double z0, double z1, int top,
                     int bottom, int side)
{
    RealShapeBrush brush;
    RealShapeFace up{{}, top};
    // The top lists the ring backwards, so its corners run clockwise from above while the bottom
    // runs counter-clockwise.
    for (auto corner = ring.rbegin(); corner != ring.rend(); ++corner)
        up.corners.push_back(At(corner->first, corner->second, z1));
    RealShapeFace down{{}, bottom};
    for (const auto& [x, y] : ring)
        down.corners.push_back(At(x, y, z0));
    brush.faces.push_back(up);
    brush.faces.push_back(down);
    for (size_t k = 0; k < ring.size(); ++k)
    {
        const auto& [fx, fy] = ring[k];
        const auto& [tx, ty] = ring[(k + 1) % ring.size()];
        // Each side runs bottom-start, top-start, top-end, bottom-end, and the modulo wraps the
        // last edge back to the first corner. A ring of n corners therefore gives n + 2 faces.
        brush.faces.push_back({{At(fx, fy, z0), At(fx, fy, z1), At(tx, ty, z1), At(tx, ty, z0)}, side});
    }
    return brush;
}

// A pyramid over a triangle counter-clockwise seen from above: four faces.
RealShapeBrush Pyramid(const std::vector<std::pair<double, double>>& ring, double z0,
                       const RealShapePoint& apex, int texture)
{
    RealShapeBrush brush;
    RealShapeFace down{{}, texture};
    for (const auto& [x, y] : ring)
        down.corners.push_back(At(x, y, z0));
    brush.faces.push_back(down);
    for (size_t k = 0; k < ring.size(); ++k)
    {
        const auto& [fx, fy] = ring[k];
        const auto& [tx, ty] = ring[(k + 1) % ring.size()];
        // Each side face is a triangle: the edge's two base corners with the apex between them.
        brush.faces.push_back({{At(fx, fy, z0), apex, At(tx, ty, z0)}, texture});
    }
    return brush;
}

// Corners of a regular polygon of the sides around (x, y), counter-clockwise, the first at the angle.
std::vector<std::pair<double, double>> Ring(double x, double y, double rx, double ry, int sides, double angle)
{
    std::vector<std::pair<double, double>> ring;
    for (int k = 0; k < sides; ++k)
    {
        // Corner k sits at angle + 2πk/sides. When rx and ry differ the ring is an ellipse:
        // Ring(x, y, 48, 32, 3, 0) puts its first corner at (x + 48, y).
        const double a = angle + 2.0 * std::numbers::pi * k / sides;
        ring.emplace_back(x + rx * std::cos(a), y + ry * std::sin(a));
    }
    return ring;
}

// A box from the sizes, turned about its centre by the angle in degrees (0: on whole units).
std::vector<std::pair<double, double>> BoxRing(double x, double y, double width, double depth, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    std::vector<std::pair<double, double>> ring;
    for (const auto& [u, v] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}})
    {
        const double du = u * width, dv = v * depth;
        // Rotates each corner offset about the centre. At 0 degrees c is 1 and s is 0, so a
        // 288-wide box at (0, 0) has corners at exactly ±144.
        ring.emplace_back(x + du * c - dv * s, y + du * s + dv * c);
    }
    return ring;
}

// The brush of the entity: a floor slab first, then walls, pillars and detail of varied faces, most of
// them on whole units and some turned.
RealShapeBrush MakeBrush(int brush, int indexInEntity, const RealShapePoint& centre, bool trigger)
{
    // One hash per level-wide brush index; each choice below reads its own shift of it.
    const uint32_t h = Hash(static_cast<uint32_t>(brush) * 2654435761u + 17u);
    const int texture = trigger ? 14 : static_cast<int>(h % TEXTURES);
    const int top = trigger ? 14 : static_cast<int>((h >> 8) % TEXTURES);
    // The slab sits at the cell's height. Later brushes start 16 to 72 above it: for example, (h
    // >> 4) % 8 = 3 gives centre.z + 40.
    const double z0 = centre.z + (indexInEntity == 0 ? 0.0 : 16.0 + 8.0 * ((h >> 4) % 8));
    if (indexInEntity == 0)
        return Prism(BoxRing(centre.x, centre.y, 288, 288, 0), z0, z0 + 16, top, texture, texture);
    // Puts the brush's centre within -112 to 111 of the cell centre.
    const double x = centre.x + static_cast<double>(static_cast<int>((h >> 12) % 224) - 112);
    const double y = centre.y + static_cast<double>(static_cast<int>((h >> 20) % 224) - 112);
    // Heights run from 32 to 208 in steps of 16.
    const double height = 32.0 + 16.0 * ((h >> 3) % 12);
    // Of every 1000 values of kind: 20 give pyramids, 80 give triangular prisms, 800 give walls
    // and 100 give columns.
    const uint32_t kind = (h >> 5) % 1000;
    if (kind < 20)
        return Pyramid(Ring(x, y, 40, 40, 3, 0.3), z0, At(x + 3.25, y - 2.5, z0 + height), texture);
    if (kind < 100)
        return Prism(Ring(x, y, 48, 32, 3, 0.0), z0, z0 + height, top, texture, texture);
    if (kind < 900)
    {
        // Walls along one axis or the other, every tenth turned off the grid.
        const bool alongX = (h >> 11) & 1;
        const double length = 64.0 + 32.0 * ((h >> 13) % 6);
        // When (h >> 17) % 10 is 0, the wall turns by 15 to 67.5 degrees in steps of 7.5.
        const double turned = (h >> 17) % 10 == 0 ? 15.0 + 7.5 * ((h >> 21) % 8) : 0.0;
        return Prism(BoxRing(x, y, alongX ? length : 16, alongX ? 16 : length, turned), z0, z0 + height, top,
                     texture, texture);
    }
    // Columns have 6 sides for kind 900–959, 8 for 960–984, 16 for 985–994, 32 for 995–998 and 58
    // for 999.
    int sides = 6;
    if (kind >= 999)
        sides = 58;
    else if (kind >= 995)
        sides = 32;
    else if (kind >= 985)
        sides = 16;
    else if (kind >= 960)
        sides = 8;
    return Prism(Ring(x, y, 24, 24, sides, 0.1), z0, z0 + height, top, texture, texture);
}

RealShapePoint CellCentre(int cell)
{
    // Example, cell 200: column 200 % 18 = 2, row (200 / 18) % 11 = 0, floor 200 / 198 = 1. That
    // gives x = -2700 + 2.5 · 300 = -1950, y = -1500, and z = -2100 + 1900 + 64 · (200 % 3) = -72.
    const int column = cell % COLUMNS;
    const int row = (cell / COLUMNS) % ROWS;
    const int floor = cell / (COLUMNS * ROWS);
    return At(-COLUMNS * CELL / 2 + (column + 0.5) * CELL, -ROWS * CELL / 2 + (row + 0.5) * CELL,
              -2100.0 + floor * FLOOR_HEIGHT + 64.0 * (cell % 3));
}

std::string Number(double value)
{
    char text[32];
    // Six significant digits: -1950 prints as "-1950", and 1234.5678 prints as "1234.57".
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

RealShapeLevel MakeLevel()
{
    RealShapeLevel level;
    level.textures = TextureNames();
    RealShapeEntity world;
    world.className = "worldspawn";
    world.keys = {{"mapversion", "220"}, {"wad", "\\half-life\\valve\\halflife.wad"}};
    level.entities.push_back(world);

    // Sums to 428. This count shares out the brushes, and later it wraps the point entities onto
    // cells.
    int entities = 0;
    for (const auto& [className, count] : BRUSH_CLASSES)
        entities += count;
    int brush = 0;
    int entity = 0;
    for (const auto& [className, count] : BRUSH_CLASSES)
    {
        for (int i = 0; i < count; ++i, ++entity)
        {
            RealShapeEntity owner;
            owner.className = className;
            if (owner.className == "func_illusionary")
                owner.keys = {{"rendermode", "2"}, {"renderamt", "128"}};
            else if (owner.className == "func_door")
                owner.keys = {{"speed", "100"}, {"angles", "0 90 0"}};
            // Brushes shared out so the entities hold 2,646 between them.
            const int owned = BRUSHES / entities + (entity < BRUSHES % entities ? 1 : 0);
            // Brush entity e takes cell e. With 428 entities and 594 cells, no two brush entities
            // share a cell.
            const RealShapePoint centre = CellCentre(entity);
            for (int b = 0; b < owned; ++b, ++brush)
            {
                // brush counts across the whole level, not within the entity, so no two brushes
                // are hashed alike. The trigger flag forces texture 14.
                owner.brushes.push_back(MakeBrush(brush, b, centre, owner.className == "trigger_multiple"));
                level.faces += static_cast<int>(owner.brushes.back().faces.size());
            }
            level.entities.push_back(std::move(owner));
        }
    }
    level.brushes = brush;

    int point = 0;
    for (const auto& [className, count] : POINT_CLASSES)
    {
        for (int i = 0; i < count; ++i, ++point)
        {
            RealShapeEntity placed;
            placed.className = className;
            // Cells wrap after the 428 brush entities: point 430 lands in cell 2.
            const RealShapePoint at = CellCentre(point % entities);
            const uint32_t h = Hash(static_cast<uint32_t>(point) + 99991u);
            // The origin is moved -100 to 99 on x and y by slices of h, and lifted 160 above the
            // cell's height.
            placed.keys.emplace_back("origin", Number(at.x + static_cast<double>(h % 200) - 100) + " " +
                                                   Number(at.y + static_cast<double>((h >> 8) % 200) - 100) +
                                                   " " + Number(at.z + 160));
            if (placed.className == "light")
                placed.keys.emplace_back("_light", "255 240 200 300");
            else if (placed.className == "env_sprite")
                placed.keys.emplace_back("model", "sprites/glow" + std::to_string(point % 12) + ".spr");
            else if (placed.className == "monster_generic")
                placed.keys.emplace_back("model", "models/prop" + std::to_string(point % 20) + ".mdl");
            else if (placed.className == "ambient_generic")
                placed.keys.emplace_back("message", "ambience/hum" + std::to_string(point % 8) + ".wav");
            level.entities.push_back(std::move(placed));
        }
    }
    return level;
}

std::string PointText(const RealShapePoint& point)
{
    return "( " + Number(point.x) + " " + Number(point.y) + " " + Number(point.z) + " )";
}
} // namespace

const RealShapeLevel& TheRealShapeLevel()
{
    // Built on the first call, and once only even with several threads. Every later call returns
    // the same object.
    static const RealShapeLevel level = MakeLevel();
    return level;
}

RealShapeLevel RealShapeStartSlice()
{
    constexpr size_t BRUSH_ENTITIES = 40;
    constexpr size_t POINT_ENTITIES = 40;
    RealShapeLevel slice = TheRealShapeLevel();
    std::vector<RealShapeEntity> kept;
    size_t brushEntities = 0;
    size_t pointEntities = 0;
    for (const RealShapeEntity& entity : slice.entities)
    {
        const bool world = entity.className == "worldspawn";
        const bool brushes = !entity.brushes.empty();
        // The world is tested first, so it is kept without counting as a point entity. Each
        // counter grows only for its own kind, so the first 40 of each in level order stay. Since
        // the 234 func_group entities come first, every kept brush entity is a func_group.
        if (world || (brushes && brushEntities++ < BRUSH_ENTITIES) ||
            (!brushes && pointEntities++ < POINT_ENTITIES))
            kept.push_back(entity);
    }
    slice.entities = kept;
    return slice;
}

std::string RealShapeMapText(const RealShapeLevel& level)
{
    std::string text = "// Game: Half-Life\n// Format: Valve\n";
    for (size_t e = 0; e < level.entities.size(); ++e)
    {
        const RealShapeEntity& entity = level.entities[e];
        text += "// entity " + std::to_string(e) + "\n{\n\"classname\" \"" + entity.className + "\"\n";
        for (const auto& [key, value] : entity.keys)
            text += "\"" + key + "\" \"" + value + "\"\n";
        for (const RealShapeBrush& brush : entity.brushes)
        {
            text += "{\n";
            for (const RealShapeFace& face : brush.faces)
            {
                const RealShapePoint& a = face.corners[0];
                const RealShapePoint& b = face.corners[1];
                const RealShapePoint& c = face.corners[2];
                // World axes for the texture: the plane's own would do as well for a benchmark.
                const double nz = std::fabs((a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x));
                const char* axes = nz > 1e-3 ? "[ 1 0 0 0 ] [ 0 -1 0 0 ]" : "[ 1 0 0 0 ] [ 0 0 -1 0 ]";
                // A vertical face whose three corners share x gets y as its first axis. For
                // example, a box side from (144, -144) to (144, 144) has x = 144 at every corner.
                if (nz <= 1e-3 && std::fabs(a.x - c.x) < 1e-3 && std::fabs(a.x - b.x) < 1e-3)
                    axes = "[ 0 1 0 0 ] [ 0 0 -1 0 ]";
                text += PointText(a) + " " + PointText(b) + " " + PointText(c) + " " +
                        level.textures[static_cast<size_t>(face.texture)] + " " + axes + " 0 1 1\n";
            }
            text += "}\n";
        }
        text += "}\n";
    }
    return text;
}
