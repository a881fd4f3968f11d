/*
 * Builds a Valve 220 map text whose brushes are six- or eight-face prisms laid on a 64-unit grid,
 * 100 to a row. ValveMapText writes the entities in order and, inside each, every brush that
 * ValveMapOwnerOf assigns to it. AppendBrush shapes each brush as ValveMapFaceCountOf decides and
 * writes its faces through AppendFace.
 */
#include "bench/plugins/ValveMapText.h"

#include <cmath>
#include <cstdio>

namespace
{
// Integer division gives 2700 / 400 = 6, so every sixth brush is a hexagon, from brush 0 up to
// brush 2394.
constexpr int EIGHT_FACE_BRUSHES = 400; // 2,300 x 6 + 400 x 8 = 17,000 faces

struct Corner
{
    float x, y;
};

void AppendFace(std::string& text, const Corner& a, float az, const Corner& b, float bz, const Corner& c,
                float cz, int texture, const char* axes)
{
    char line[512];
    // Each face line holds three points, the texture name and the Valve 220 U and V axes with
    // their offsets, then rotation 0 and a scale of 0.25 on both axes.
    snprintf(line, sizeof(line), "( %g %g %g ) ( %g %g %g ) ( %g %g %g ) GENERIC%03d %s 0 0.25 0.25\n", a.x,
             a.y, az, b.x, b.y, bz, c.x, c.y, cz, texture, axes);
    text += line;
}

// A solid prism on the grid cell of the brush: a 32-unit square (six faces) or a hexagon (eight), 64
// high. Each face's three points run clockwise seen from outside, as the editor writes them.
void AppendBrush(std::string& text, int brush)
{
    const float x = static_cast<float>(brush % 100) * 64 + 16;
    const float y = static_cast<float>(brush / 100) * 64 + 16;
    const int sides = ValveMapFaceCountOf(brush) - 2;
    Corner around[6];
    for (int k = 0; k < sides; ++k)
    {
        // Counter-clockwise seen from above, the square's corners from the south-west one.
        const double angle = (sides == 4 ? -0.75 * M_PI : 0.0) + 2 * M_PI * k / sides;
        // The radius is 16√2, rounded to eighths. A square's south-west corner lands at (x - 16, y
        // - 16), and a hexagon's first vertex lands 22.625 east of the centre.
        around[k] = {x + static_cast<float>(std::round(16 * std::sqrt(2.0) * std::cos(angle) * 8) / 8),
                     y + static_cast<float>(std::round(16 * std::sqrt(2.0) * std::sin(angle) * 8) / 8)};
    }
    char axes[128];
    snprintf(axes, sizeof(axes), "[ 1 0 0 %g ] [ 0 -1 0 -8 ]", x * 0.5f);
    text += "{\n";
    // The top walks the corners backwards and the bottom walks them forwards, so both run
    // clockwise seen from outside. axes still holds the top and bottom axes here; the side loop
    // overwrites it afterwards.
    AppendFace(text, around[0], 64, around[sides - 1], 64, around[sides - 2], 64, 0, axes);
    AppendFace(text, around[0], 0, around[1], 0, around[2], 0, 1, axes);
    for (int k = 0; k < sides; ++k)
    {
        const Corner& from = around[k];
        const Corner& to = around[(k + 1) % sides];
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        snprintf(axes, sizeof(axes), "[ %g %g 0 0 ] [ 0 0 -1 0 ]", dx / length, dy / length);
        AppendFace(text, from, 0, from, 64, to, 64, 2 + k, axes);
    }
    text += "}\n";
}
} // namespace

int ValveMapOwnerOf(int brush)
{
    // Entities 1 to 150 take four consecutive brushes each: brush 5 goes to entity 2, and brushes
    // 600 and up go to the worldspawn.
    return brush < VALVE_MAP_BRUSH_ENTITIES * 4 ? 1 + brush / 4 : 0;
}

int ValveMapFaceCountOf(int brush)
{
    return brush % (VALVE_MAP_BRUSHES / EIGHT_FACE_BRUSHES) == 0 &&
                   brush / (VALVE_MAP_BRUSHES / EIGHT_FACE_BRUSHES) < EIGHT_FACE_BRUSHES
               ? 8
               : 6;
}

std::string ValveMapText()
{
    std::string text = "// Game: Half-Life\n// Format: Valve\n";
    for (int e = 0; e < VALVE_MAP_ENTITIES; ++e)
    {
        text += "// entity " + std::to_string(e) + "\n{\n";
        if (e == 0)
            text += "\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n\"wad\" "
                    "\"\\half-life\\valve\\halflife.wad\"\n";
        else
            text += (e <= VALVE_MAP_BRUSH_ENTITIES ? "\"classname\" \"func_wall\"\n"
                                                   : "\"classname\" \"light\"\n") +
                    std::string("\"origin\" \"") + std::to_string(e) +
                    " 16 -32\"\n\"_light\" \"255 255 128 200\"\n";
        for (int b = 0; b < VALVE_MAP_BRUSHES; ++b)
            if (ValveMapOwnerOf(b) == e)
                AppendBrush(text, b);
        text += "}\n";
    }
    return text;
}
