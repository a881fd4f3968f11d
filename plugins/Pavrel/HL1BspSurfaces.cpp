// The world's faces made drawable: texture extents, and polygons with texture and lightmap
// coordinates.

#include "plugins/Pavrel/HL1Bsp.h"

#include "plugins/mapframe/MapPluginApi.h"

#include <cmath>
#include <limits>
#include <strings.h>

namespace
{
// Texture units per luxel, and the atlas page's side in texture units.
constexpr float LUXEL_SIZE = 16.0f;
// A luxel spans 16 texture units, so an atlas page of PAGE_SIZE luxels spans PAGE_SIZE × 16 units;
// lightmap coordinates are divided by this to land in 0..1.
constexpr float PAGE_UNITS = CLightDataLoader::PAGE_SIZE * LUXEL_SIZE;
// Larger faces have blocks of more than 17 luxels a side, which only faces without the limit may have.
constexpr int32_t MAX_EXTENT = 256;
// Vertices closer than this to the line through their neighbours are dropped.
constexpr float COLLINEAR_EPSILON = 0.001f;

float AxisValue(const Vector& vertex, const float (&axis)[4])
{
    // Projects a vertex onto a texinfo axis: dot product with the first three values, plus the
    // fourth as an offset.
    return vertex.x * axis[0] + vertex.y * axis[1] + vertex.z * axis[2] + axis[3];
}

Vector Normalized(const Vector& v)
{
    const float length = std::sqrt(v.Dot(v));
    return length > 0.0f ? v / length : Vector();
}

bool NearlyEqual(const Vector& a, const Vector& b)
{
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(a[i] - b[i]) > COLLINEAR_EPSILON)
            return false;
    }
    return true;
}

// A value of the texture grid in units of 16, kept when it fits 32 bits once scaled back.
bool GridValue(double units, int32_t* out)
{
    const double scaled = units * LUXEL_SIZE;
    if (!std::isfinite(scaled) || scaled < std::numeric_limits<int32_t>::min() ||
        scaled > std::numeric_limits<int32_t>::max())
        return false;
    *out = static_cast<int32_t>(scaled);
    return true;
}
} // namespace

const Vector& RE_HL1Bsp::SurfedgeVertex(int32_t surfedge) const
{
    // A non-negative surfedge walks its edge forward and starts at the edge's first vertex; a
    // negative one walks edge -surfedge backward, so it starts at that edge's second vertex.
    if (surfedge >= 0)
        return m_vertexes[m_edges[size_t(surfedge)].first];
    return m_vertexes[m_edges[size_t(-int64_t(surfedge))].second];
}

bool RE_HL1Bsp::CalcSurfaceExtents(re_bsp_face_s& face)
{
    const re_bsp_texinfo_s& info = *face.texinfo;
    // Infinite starting bounds let the first vertex set both; a face with no surfedges keeps them
    // infinite, GridValue rejects that, and the face fails.
    float mins[2] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    float maxs[2] = {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (int32_t i = 0; i < face.surfedgeCount; ++i)
    {
        const Vector& vertex = SurfedgeVertex(m_surfedges[size_t(face.firstSurfedge + i)]);
        const float values[2] = {AxisValue(vertex, info.s), AxisValue(vertex, info.t)};
        for (int axis = 0; axis < 2; ++axis)
        {
            mins[axis] = std::min(mins[axis], values[axis]);
            maxs[axis] = std::max(maxs[axis], values[axis]);
        }
    }
    for (int axis = 0; axis < 2; ++axis)
    {
        // Bounds snap outward to whole luxels and are stored back in texture units, e.g. s values
        // 10 and 70 give low 0 and high 5, so textureMins 0 and extent 80.
        const double low = std::floor(mins[axis] / LUXEL_SIZE);
        const double high = std::ceil(maxs[axis] / LUXEL_SIZE);
        if (!GridValue(low, &face.textureMins[axis]) || !GridValue(high - low, &face.extents[axis]))
            return false;
        // An oversized extent is only reported; the face still counts as good.
        if (face.extents[axis] > MAX_EXTENT && !(info.flags & RE_BSP_TEXINFO_NO_EXTENT_LIMIT))
            PluginPrintf("Bad surface extents");
    }
    return true;
}

void RE_HL1Bsp::BuildSurfacePolygon(re_bsp_face_s& face)
{
    const re_bsp_texinfo_s& info = *face.texinfo;
    const re_bsp_texture_s& texture = *info.texture;
    re_bsp_polygon_s& polygon = face.polygon;
    polygon.flags = face.flags;
    polygon.vertices.resize(size_t(face.surfedgeCount));
    for (int32_t i = 0; i < face.surfedgeCount; ++i)
    {
        re_bsp_vertex_s& vertex = polygon.vertices[size_t(i)];
        vertex.position = SurfedgeVertex(m_surfedges[size_t(face.firstSurfedge + i)]);
        const float ds = AxisValue(vertex.position, info.s);
        const float dt = AxisValue(vertex.position, info.t);
        vertex.textureS = ds / float(texture.width);
        // T is mirrored: dt 0 gives 1, and dt 32 on a 64-high texture gives 0.5.
        vertex.textureT = 1.0f - dt / float(texture.height);
        // The offset inside the face plus the block's place in the atlas, both in texture units,
        // plus half a luxel: at ds = textureMins and atlasS = 5 this is 88 units, the centre of
        // luxel 5.
        vertex.lightmapS =
            (ds - float(face.textureMins[0]) + float(face.atlasS) * LUXEL_SIZE + 8.0f) / PAGE_UNITS;
        vertex.lightmapT =
            (dt - float(face.textureMins[1]) + float(face.atlasT) * LUXEL_SIZE + 8.0f) / PAGE_UNITS;
    }

    std::vector<re_bsp_vertex_s>& vertices = polygon.vertices;
    // A vertex is dropped when the direction from its predecessor to it matches, within
    // COLLINEAR_EPSILON per component, the direction from its predecessor to its successor; i
    // stays put after an erase so the vertex that moves into slot i is tested against its new
    // neighbours.
    for (size_t i = 0; i < vertices.size();)
    {
        const size_t n = vertices.size();
        const Vector& p = vertices[(i + n - 1) % n].position;
        const Vector& q = vertices[(i + 1) % n].position;
        if (NearlyEqual(Normalized(vertices[i].position - p), Normalized(q - p)))
            vertices.erase(vertices.begin() + ptrdiff_t(i));
        else
            ++i;
    }

    // The sky flag goes on the face after the polygon copied face.flags, so the polygon does not
    // carry it.
    if (strcasecmp(texture.name, "sky") == 0)
        face.flags |= RE_BSP_FACE_SKY;
}
