/*
 * Builds the six-box test room from RmfBuilder boxes and renders any list of solids as VMF world
 * text. Number formats each float with %g, and Point and Axis build the bracketed plane-point and
 * texture-axis strings from it. VmfWorldText then nests one solid block per object and one side
 * block per face inside a single worldspawn block.
 */
#include "tests/support/RoomSolids.h"

#include <cstdio>

namespace
{
std::string Number(float value)
{
    char text[32];
    // %g drops trailing zeros, so 16.0f gives "16" and 0.25f gives "0.25"; a large value such as
    // 1000000 comes out as "1e+06".
    snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string Point(const Vector& v)
{
    return "(" + Number(v.x) + " " + Number(v.y) + " " + Number(v.z) + ")";
}

std::string Axis(const Vector& axis, float shift, float scale)
{
    // For axis (1, 0, 0), shift 0 and scale 0.25 this gives "[1 0 0 0] 0.25".
    return "[" + Number(axis.x) + " " + Number(axis.y) + " " + Number(axis.z) + " " + Number(shift) + "] " +
           Number(scale);
}
} // namespace

std::vector<RmfBuilder::Object> RoomSolids()
{
    // Every box is 16 units thick. The floor's top is z 0 and the ceiling starts at z 128, and
    // each wall fills x or y from ±128 to ±144, so the hollow inside is 256 x 256 x 128.
    return {
        RmfBuilder::Box({-128, -128, -16}, {128, 128, 0}, "DEV/GRID_A"),
        RmfBuilder::Box({-128, -128, 128}, {128, 128, 144}, "DEV/GRID_A"),
        RmfBuilder::Box({-144, -128, 0}, {-128, 128, 128}, "brick/wall_01a"),
        RmfBuilder::Box({128, -128, 0}, {144, 128, 128}, "brick/wall_01a"),
        RmfBuilder::Box({-128, -144, 0}, {128, -128, 128}, "brick/wall_01a"),
        RmfBuilder::Box({-128, 128, 0}, {128, 144, 128}, "brick/wall_01a"),
    };
}

std::string VmfWorldText(const std::vector<RmfBuilder::Object>& solids)
{
    std::string text = "world\n{\n\"classname\" \"worldspawn\"\n";
    for (const RmfBuilder::Object& solid : solids)
    {
        text += "solid\n{\n";
        for (const RmfBuilder::Face& f : solid.faces)
            text += "side\n{\n\"plane\" \"" + Point(f.plane[0]) + " " + Point(f.plane[1]) + " " +
                    Point(f.plane[2]) + "\"\n\"material\" \"" + f.texture + "\"\n\"uaxis\" \"" +
                    Axis(f.uAxis, f.uShift, f.uScale) + "\"\n\"vaxis\" \"" +
                    Axis(f.vAxis, f.vShift, f.vScale) + "\"\n\"rotation\" \"" + Number(f.rotation) +
                    "\"\n\"lightmapscale\" \"16\"\n}\n";
        text += "}\n";
    }
    // The final brace closes the world block opened in the first line.
    return text + "}\n";
}
