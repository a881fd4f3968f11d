/*
 * Reads brush face lines out of .map text and checks each brush in long double, apart from the
 * editor's own geometry. ReadMapBrushPlanes only follows brace depth and three-point lines.
 * MeetsCompilerBrushRule turns each line into a plane with PlaneOf and cuts a huge square on that
 * plane by every other plane with KeepBehind. It then measures the remaining face with AreaVector
 * and requires every face to have area and all faces to close up.
 */
#include "tests/support/MapBrushPlanes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace
{
struct LongVector
{
    long double x = 0, y = 0, z = 0;

    LongVector operator+(const LongVector& v) const { return {x + v.x, y + v.y, z + v.z}; }
    LongVector operator-(const LongVector& v) const { return {x - v.x, y - v.y, z - v.z}; }
    LongVector operator*(long double s) const { return {x * s, y * s, z * s}; }
    long double Dot(const LongVector& v) const { return x * v.x + y * v.y + z * v.z; }
    LongVector Cross(const LongVector& v) const
    {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    long double Length() const { return std::sqrt(Dot(*this)); }
};

struct LongPlane
{
    LongVector normal;
    long double dist = 0;
};

LongVector Long(const PreciseVector& v)
{
    return {v.x, v.y, v.z};
}

bool PlaneOf(const std::array<PreciseVector, 3>& points, LongPlane* plane)
{
    LongVector p0 = Long(points[0]), p1 = Long(points[1]), p2 = Long(points[2]);
    // The normal comes from (p0 − p1) × (p2 − p1), scaled to unit length, and dist is measured at
    // p1. Collinear or repeated points give zero length, and !(length > 0) also turns down a NaN
    // length.
    LongVector n = (p0 - p1).Cross(p2 - p1);
    long double length = n.Length();
    if (!(length > 0))
        return false;
    plane->normal = n * (1 / length);
    plane->dist = p1.Dot(plane->normal);
    return true;
}

// The part of the polygon behind the plane (points within epsilon of it count as on it).
std::vector<LongVector> KeepBehind(const std::vector<LongVector>& polygon, const LongPlane& plane)
{
    // Each vertex behind the plane or within EPSILON of it is kept. A crossing point is added only
    // where an edge goes strictly from one side to the other, so an edge ending on the plane adds
    // no duplicate. Example: da = 2, db = −2 inserts a + (b − a)·0.5.
    constexpr long double EPSILON = 1e-9L;
    std::vector<LongVector> kept;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const LongVector& a = polygon[i];
        const LongVector& b = polygon[(i + 1) % polygon.size()];
        long double da = plane.normal.Dot(a) - plane.dist;
        long double db = plane.normal.Dot(b) - plane.dist;
        if (da <= EPSILON)
            kept.push_back(a);
        if ((da < -EPSILON && db > EPSILON) || (da > EPSILON && db < -EPSILON))
            kept.push_back(a + (b - a) * (da / (da - db)));
    }
    return kept;
}

// Area vector (area times unit normal, by the polygon's turn) of a planar polygon.
LongVector AreaVector(const std::vector<LongVector>& polygon)
{
    LongVector sum;
    // Fan from vertex 0: half the summed cross products is area times normal. An empty, one-point
    // or two-point polygon gives the zero vector.
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        sum = sum + (polygon[i] - polygon[0]).Cross(polygon[i + 1] - polygon[0]) * 0.5L;
    return sum;
}
} // namespace

std::vector<MapBrushPlanes> ReadMapBrushPlanes(const std::string& text)
{
    std::vector<MapBrushPlanes> brushes;
    std::istringstream lines(text);
    std::string line;
    // Depth 1 is an entity block and depth 2 a brush inside it. Each brace that reaches depth 2
    // opens a new brush record.
    int depth = 0;
    while (std::getline(lines, line))
    {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '"' || line.compare(start, 2, "//") == 0)
            continue;
        if (line[start] == '{')
        {
            if (++depth == 2)
                brushes.emplace_back();
            continue;
        }
        if (line[start] == '}')
        {
            --depth;
            continue;
        }
        if (line[start] != '(' || depth != 2)
            continue;
        std::array<PreciseVector, 3> points;
        const char* cursor = line.c_str() + start;
        for (PreciseVector& point : points)
        {
            cursor = std::strchr(cursor, '(') + 1;
            for (int axis = 0; axis < 3; ++axis)
                point[axis] = std::strtod(cursor, const_cast<char**>(&cursor));
        }
        brushes.back().planes.push_back(points);
    }
    return brushes;
}

bool MeetsCompilerBrushRule(const MapBrushPlanes& brush, double minArea, std::string* why)
{
    constexpr long double HUGE_HALF_SIZE = 1048576.0L;
    std::vector<LongPlane> planes(brush.planes.size());
    for (size_t i = 0; i < planes.size(); ++i)
    {
        if (!PlaneOf(brush.planes[i], &planes[i]))
        {
            *why = "plane " + std::to_string(i) + " has points in a line";
            return false;
        }
    }
    LongVector closure;
    long double total = 0;
    for (size_t i = 0; i < planes.size(); ++i)
    {
        const LongVector& n = planes[i].normal;
        // Each face starts as a square of half side HUGE_HALF_SIZE centred on n·dist. The seed
        // axis is switched when n is nearly vertical, so the projected up vector never shrinks
        // towards zero.
        LongVector up = std::fabs(n.z) < 0.9L ? LongVector{0, 0, 1} : LongVector{1, 0, 0};
        up = up - n * up.Dot(n);
        up = up * (HUGE_HALF_SIZE / up.Length());
        LongVector right = up.Cross(n);
        LongVector origin = n * planes[i].dist;
        std::vector<LongVector> polygon = {origin - right + up, origin + right + up, origin + right - up,
                                           origin - right - up};
        // The loop stops early once a plane has cut the polygon away entirely.
        for (size_t j = 0; j < planes.size() && !polygon.empty(); ++j)
            if (j != i)
                polygon = KeepBehind(polygon, planes[j]);
        LongVector area = AreaVector(polygon);
        long double size = area.Length();
        // An emptied polygon has size 0, and the negated test also turns down a NaN area.
        if (!(size > minArea))
        {
            *why = "plane " + std::to_string(i) + " bounds a face of area " + std::to_string(double(size));
            return false;
        }
        closure = closure + area;
        total += size;
    }
    // The faces of a closed solid add up to no area at all; an open side leaves the huge square's.
    if (closure.Length() > 1e-6L * total)
    {
        *why = "the faces do not close: their area vectors add up to " +
               std::to_string(double(closure.Length()));
        return false;
    }
    return true;
}
