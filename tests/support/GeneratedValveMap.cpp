/*
 * Writes Valve-220 map text from a seeded Mersenne Twister. The text is a worldspawn followed by
 * brush entities, each entity taking a contiguous share of the brushes, and each brush a
 * tetrahedron or a prism. Generator holds the one random stream, so every draw advances it, and
 * adding, removing or reordering draws changes everything after. Tetrahedron and Prism pick the
 * points and orient each plane outward with Outward. They write it through AppendFace and
 * AppendNumber, which also tally faces, coordinates, fractional coordinates, slivers and roofs in
 * the GeneratedMap.
 */
#include "tests/support/GeneratedValveMap.h"

#include "core/common/PreciseVector.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
using Points = std::array<PreciseVector, 3>;

class Generator
{
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    double Uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    int Integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    // A coordinate as the file will give it: a whole number, or a number of `fewest` to 6 decimals.
    double Coordinate(double value, bool fractional, int fewest = 1)
    {
        if (!fractional)
            return std::round(value);
        // The count of decimals is drawn between fewest and 6: with 3 drawn the scale is 1000 and
        // 12.34567 becomes 12.346.
        double scale = std::pow(10.0, Integer(fewest, 6));
        return std::round(value * scale) / scale;
    }
    PreciseVector Point(double x, double y, double z, bool fractional, int fewest = 1)
    {
        return {Coordinate(x, fractional, fewest), Coordinate(y, fractional, fewest),
                Coordinate(z, fractional, fewest)};
    }

    std::mt19937 m_random;
};

// The face's plane with its normal away from the inside point: the points as given, or the first and
// last swapped.
Points Outward(Points points, const PreciseVector& inside)
{
    // The normal is (p0 − p1) × (p2 − p1). When it points toward the inside point, swapping the
    // outer two points reverses the winding and so flips it outward.
    PreciseVector normal = (points[0] - points[1]).Cross(points[2] - points[1]);
    if (normal.Dot(inside - points[1]) > 0)
        std::swap(points[0], points[2]);
    return points;
}

void AppendNumber(std::string& text, double value, GeneratedMap& map)
{
    char number[64];
    // Whole values are written without a decimal point and are not counted as fractional.
    if (value == std::round(value))
        snprintf(number, sizeof(number), "%.0f", value);
    else
    {
        // The value is printed to six decimals and then loses its trailing zeros, so 2.500000
        // becomes 2.5.
        snprintf(number, sizeof(number), "%.6f", value);
        // Trailing zeros go, as editors write them.
        std::string trimmed(number);
        trimmed.erase(trimmed.find_last_not_of('0') + 1);
        snprintf(number, sizeof(number), "%s", trimmed.c_str());
        ++map.fractionalCoordinates;
    }
    ++map.coordinates;
    text += number;
}

void AppendFace(std::string& text, const Points& points, GeneratedMap& map)
{
    for (const PreciseVector& p : points)
    {
        text += "( ";
        for (int axis = 0; axis < 3; ++axis)
        {
            AppendNumber(text, p[axis], map);
            text += ' ';
        }
        text += ") ";
    }
    // Every face gets the same texture and axes; only the three plane points vary.
    text += "BRICK [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n";
    ++map.faces;
}

// A convex polygon of `sides` corners around (cx, cy), counter-clockwise, strictly convex after its
// coordinates are rounded as the file gives them.
std::vector<PreciseVector> BasePolygon(Generator& g, int sides, double cx, double cy, bool fractional)
{
    for (;;)
    {
        // The smallest radius grows with the side count: 22 for a triangle, 132 for 58 sides.
        double r1 = g.Uniform(16 + 2.0 * sides, 256);
        double r2 = r1 * g.Uniform(0.5, 1.0);
        double turn = g.Uniform(0, 2 * M_PI);
        std::vector<PreciseVector> corners;
        for (int i = 0; i < sides; ++i)
        {
            // Each corner sits at its even share of a full turn, jittered by at most a fifth of a
            // step each way, so neighbours never swap order.
            double a = turn + 2 * M_PI * (i + g.Uniform(-0.2, 0.2)) / sides;
            double x = r1 * std::cos(a), y = r2 * std::sin(a);
            // Each ellipse point of radii r1 and r2 is turned by `turn` about (cx, cy) at height
            // zero. It is rounded as the file will write it.
            corners.push_back(g.Point(cx + x * std::cos(turn) - y * std::sin(turn),
                                      cy + x * std::sin(turn) + y * std::cos(turn), 0, fractional));
        }
        bool convex = true;
        // Convexity is tested on the rounded corners: each consecutive edge pair must turn left
        // with a cross-product z above 0.05. On failure a fresh polygon is drawn, with no limit on
        // tries.
        for (int i = 0; i < sides && convex; ++i)
        {
            PreciseVector e1 = corners[(i + 1) % sides] - corners[i];
            PreciseVector e2 = corners[(i + 2) % sides] - corners[(i + 1) % sides];
            convex = e1.Cross(e2).z > 0.05;
        }
        if (convex)
            return corners;
    }
}

PreciseVector At(const PreciseVector& xy, double z)
{
    return {xy.x, xy.y, z};
}

void Tetrahedron(Generator& g, std::string& text, GeneratedMap& map, double cx, double cy, double cz)
{
    // One draw decides whether this brush's coordinates take fractions.
    bool fractional = g.Chance(0.5);
    std::vector<PreciseVector> base = BasePolygon(g, 3, cx, cy, fractional);
    double z0 = g.Coordinate(cz, fractional);
    PreciseVector apex =
        g.Point(cx + g.Uniform(-8, 8), cy + g.Uniform(-8, 8), z0 + g.Uniform(16, 200), fractional);
    // The mean of the four corners lies inside the tetrahedron, so it orients all four faces.
    PreciseVector inside = (At(base[0], z0) + At(base[1], z0) + At(base[2], z0) + apex) * 0.25;
    AppendFace(text, Outward({At(base[0], z0), At(base[1], z0), At(base[2], z0)}, inside), map);
    for (int i = 0; i < 3; ++i)
        AppendFace(text, Outward({At(base[i], z0), At(base[(i + 1) % 3], z0), apex}, inside), map);
}

// A prism of `sides` walls whose top may be a shallow roof of two planes or carry a thin bevel along one
// edge.
void Prism(Generator& g, std::string& text, GeneratedMap& map, int sides, int top, double cx, double cy,
           double cz)
{
    // Plain boxes take fractions with chance 0.42 and shaped tops with 0.6; z0 and z1 each take
    // them only on a further even chance.
    bool fractional = g.Chance(top == 0 ? 0.42 : 0.6);
    std::vector<PreciseVector> base = BasePolygon(g, sides, cx, cy, fractional);
    double z0 = g.Coordinate(cz, fractional && g.Chance(0.5));
    double z1 = g.Coordinate(z0 + g.Uniform(8, 256), fractional && g.Chance(0.5));
    PreciseVector centre;
    for (const PreciseVector& c : base)
        centre = centre + c * (1.0 / sides);
    // The mean of the base corners at mid height is inside the prism and orients every face.
    PreciseVector inside = At(centre, (z0 + z1) / 2);
    // Each wall is the vertical plane through one base edge: both ends of corner i and the top of
    // corner i + 1.
    for (int i = 0; i < sides; ++i)
        AppendFace(text, Outward({At(base[i], z0), At(base[i], z1), At(base[(i + 1) % sides], z1)}, inside),
                   map);
    // Three corners spread around the base fix the bottom and flat top planes: for 4 sides they
    // are corners 0, 1 and 2.
    int a = 0, b = sides / 3, c = 2 * sides / 3;
    AppendFace(text, Outward({At(base[a], z0), At(base[b], z0), At(base[c], z0)}, inside), map);
    if (top == 1)
    {
        // Two planes meeting in a ridge through the middle, each falling away by a fraction of a degree.
        double along = g.Uniform(0, M_PI);
        // u runs along the ridge, and across lies perpendicular to it in the horizontal plane.
        PreciseVector u(std::cos(along), std::sin(along), 0), across(-std::sin(along), std::cos(along), 0);
        // The slope is tan of 0.05° to 1°: at 1° the low point drops 64 × 0.01746 ≈ 1.12 units.
        double slope = std::tan(g.Uniform(0.05, 1.0) * M_PI / 180);
        for (double side : {1.0, -1.0})
        {
            // Both roof planes share the 128-unit ridge through the centre and fall toward
            // opposite sides. They replace the flat top, so the function returns before writing
            // one.
            PreciseVector r1 = centre + u * 64, r2 = centre - u * 64, low = centre + across * (64 * side);
            // Roof points always carry 3 to 6 decimals, and the low point 4 to 6, so rounding
            // cannot flatten the shallow slope.
            Points roof = {g.Point(r1.x, r1.y, z1, true, 3), g.Point(r2.x, r2.y, z1, true, 3),
                           g.Point(low.x, low.y, z1 - 64 * slope, true, 4)};
            AppendFace(text, Outward(roof, inside), map);
        }
        ++map.shallowRoofs;
        return;
    }
    AppendFace(text, Outward({At(base[a], z1), At(base[b], z1), At(base[c], z1)}, inside), map);
    if (top == 2)
    {
        // A bevel along the top of wall 0: a strip a few hundredths to tenths of a unit wide.
        PreciseVector edge = base[1] - base[0];
        // The edge turned a quarter turn left, made unit length; the base winds counter-clockwise,
        // so this points into it.
        PreciseVector inward = PreciseVector(-edge.y, edge.x, 0) * (1 / edge.Length());
        double width = g.Uniform(0.02, 0.3);
        double depth = g.Uniform(0.02, 0.5);
        PreciseVector p = base[0] + inward * width, q = base[1] + inward * width,
                      m = (base[0] + base[1]) * 0.5;
        // The bevel plane passes through two points moved `width` inward at the top and the edge's
        // midpoint lowered by `depth`, cutting a thin strip off wall 0's top.
        Points bevel = {At(g.Point(p.x, p.y, 0, true, 4), z1), At(g.Point(q.x, q.y, 0, true, 4), z1),
                        At(g.Point(m.x, m.y, 0, true, 4), g.Coordinate(z1 - depth, true, 4))};
        AppendFace(text, Outward(bevel, inside), map);
        ++map.slivers;
    }
}
} // namespace

GeneratedMap GenerateValveMap(const GeneratedMapShape& shape)
{
    Generator g(shape.seed);
    GeneratedMap map;
    std::string& text = map.text;
    text = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n\"wad\" \"\"\n}\n";
    for (int e = 0; e < shape.entities; ++e)
    {
        // Integer division splits the brushes: with 2600 over 400 entities, entity 0 gets brushes
        // 0 to 5 and entity 1 brushes 6 to 12.
        int first = e * shape.brushes / shape.entities;
        int last = (e + 1) * shape.brushes / shape.entities;
        double ex = g.Uniform(-3500, 3500), ey = g.Uniform(-3500, 3500), ez = g.Uniform(-1500, 1500);
        text += "{\n\"classname\" \"func_wall\"\n\"targetname\" \"wall" + std::to_string(e) + "\"\n";
        for (int b = first; b < last; ++b)
        {
            double cx = ex + g.Uniform(-300, 300), cy = ey + g.Uniform(-300, 300),
                   cz = ez + g.Uniform(-300, 300);
            text += "{\n";
            // One draw picks the shape: below 0.06 a tetrahedron, below 0.74 a four-wall prism
            // (six faces), otherwise a prism of 5 to 60 faces.
            double r = g.Uniform(0, 1);
            if (r < 0.06)
                Tetrahedron(g, text, map, cx, cy, cz);
            else if (r < 0.74)
                Prism(g, text, map, 4, 0, cx, cy, cz);
            else
            {
                // Between 0.74 and 0.90 the brush gets 5 to 12 faces, up to 0.97 it gets 13 to 30,
                // and above that 31 to 60; only 7 or more faces allow a shaped top.
                int faces = r < 0.90 ? g.Integer(5, 12) : (r < 0.97 ? g.Integer(13, 30) : g.Integer(31, 60));
                int top = faces >= 7 ? g.Integer(0, 2) : 0;
                // Walls are the face count less the two flat caps, or less three when the top is a
                // roof or bevel: 10 faces with top 1 give 7 walls, a bottom and two roof planes.
                Prism(g, text, map, faces - (top == 0 ? 2 : 3), top, cx, cy, cz);
            }
            text += "}\n";
            ++map.brushes;
        }
        text += "}\n";
    }
    return map;
}
