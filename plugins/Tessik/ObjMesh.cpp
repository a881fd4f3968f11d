/*
 * Builds the indexed mesh that the OBJ export writes. ObjTriangulateBrushes fans each brush face
 * into triangles. GenerateObjMesh and ObjAddTerrainBrush then map every triangle corner to
 * positions in three ObjValueList lists, whose FindOrAppend gives an equal value the position it
 * already has, so a shared corner is stored once. Every brush corner gets the same up normal,
 * while terrain triangles leave their normal positions at 0.
 */
#include "plugins/Tessik/ObjMesh.h"

#include "plugins/mapframe/MapEntityWriter.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace
{
// Hash and equality that agree with ==: -0 is hashed as 0; values with NaN are never put in.
template <int N> struct ValueHash
{
    size_t operator()(const std::array<float, N>& value) const
    {
        size_t hash = 0;
        for (float component : value)
        {
            // Under ==, -0 equals 0 but their bits differ; mapping -0 to 0 puts equal values in
            // the same bucket.
            float normalised = component == 0 ? 0.0f : component;
            uint32_t bits = 0;
            memcpy(&bits, &normalised, sizeof(bits));
            // Each component's 32 bits are xored in and the result is multiplied by a large odd
            // constant, so the order of the components counts.
            hash = (hash ^ bits) * 0x100000001B3ull;
        }
        return hash;
    }
};

template <int N> struct ValueEqual
{
    bool operator()(const std::array<float, N>& a, const std::array<float, N>& b) const
    {
        // Components are compared with == rather than by bytes, so -0 and 0 match, in step with
        // the hash.
        for (int i = 0; i < N; ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }
};

// A NaN is never equal to itself, so an indexed value holding one could never be found again.
template <int N> bool HasNaN(const std::array<float, N>& value)
{
    for (float component : value)
        if (std::isnan(component))
            return true;
    return false;
}

std::array<float, 3> Components(const Vector& v)
{
    return {v.x, v.y, v.z};
}

std::array<float, 2> Components(const float (&uv)[2])
{
    return {uv[0], uv[1]};
}

void Progress(int32_t step)
{
    PluginApi* api = MapPlugin_Api();
    api->pApi_ProgressStep(step);
}
} // namespace

template <int N> struct ObjValueList<N>::Index
{
    std::unordered_map<Value, int32_t, ValueHash<N>, ValueEqual<N>> positions;
};

template <int N> ObjValueList<N>::ObjValueList() : m_index(std::make_unique<Index>()) {}
template <int N> ObjValueList<N>::~ObjValueList() = default;

template <int N> int32_t ObjValueList<N>::FindOrAppend(const Value& value)
{
    int32_t position = static_cast<int32_t>(m_values.size());
    // A value with a NaN is appended without being indexed, so each such call adds a new entry.
    if (!HasNaN<N>(value))
    {
        // emplace inserts only when no equal value is indexed, and then stores the position the
        // value is about to take. Example: on an empty list {1,2,3} gives 0, {1,2,4} gives 1, and
        // {1,2,3} again gives 0 without appending.
        auto [at, inserted] = m_index->positions.emplace(value, position);
        if (!inserted)
            return at->second;
    }
    m_values.push_back(value);
    return position;
}

// The members are defined only in this file, so the two- and three-component lists are
// instantiated here.
template class ObjValueList<2>;
template class ObjValueList<3>;

std::vector<ObjBrushTriangle> ObjTriangulateBrushes(const MapExportBlocks& copies)
{
    PluginApi* api = MapPlugin_Api();
    std::vector<ObjBrushTriangle> triangles;
    api->pApi_ProgressBegin("строю треугольники", static_cast<int32_t>(copies.brushes.size()));
    for (size_t b = 0; b < copies.brushes.size(); ++b)
    {
        const ExchangeFace* faces = nullptr;
        int32_t faceCount = 0;
        MapBrushFaces(copies, copies.brushes[b], &faces, &faceCount);
        for (int32_t f = 0; f < faceCount; ++f)
        {
            const ExchangeFace& face = faces[f];
            // A face without points yields no triangle.
            if (!face.points)
                continue;
            // The fan starts at corner 0, so a face of n points gives n - 2 triangles: a pentagon
            // gives 0,1,2, then 0,2,3, then 0,3,4. A face of fewer than 3 points gives none.
            for (int32_t k = 0; k + 2 < face.pointCount; ++k)
            {
                ObjBrushTriangle triangle{};
                const int32_t corners[3] = {0, k + 1, k + 2};
                for (int c = 0; c < 3; ++c)
                {
                    triangle.points[c] = face.points[corners[c]];
                    // Without texture coordinates, the corners keep the zeros from the value
                    // initialisation.
                    if (face.texCoords)
                    {
                        triangle.texCoords[c][0] = face.texCoords[corners[c]][0];
                        triangle.texCoords[c][1] = face.texCoords[corners[c]][1];
                    }
                }
                // The brush's position in copies.brushes records which brush the triangle came
                // from.
                triangle.group = static_cast<int32_t>(b);
                // The triangle keeps a pointer to the face's texture name, so copies must outlive
                // these triangles and the mesh built from them.
                triangle.texture = face.texture.texture;
                triangles.push_back(triangle);
            }
        }
        Progress(-1);
    }
    return triangles;
}

void GenerateObjMesh(const MapExportBlocks& copies, ObjMesh& mesh)
{
    std::vector<ObjBrushTriangle> brushTriangles = ObjTriangulateBrushes(copies);
    PluginApi* api = MapPlugin_Api();
    api->pApi_ProgressBegin("Строю индексы", static_cast<int32_t>(brushTriangles.size()));
    // Every corner gets this normal, so the normals list holds at most one entry from brushes.
    const Vector up(0, 0, 1);
    mesh.triangles.reserve(brushTriangles.size());
    for (const ObjBrushTriangle& source : brushTriangles)
    {
        ObjTriangle triangle{};
        for (int c = 0; c < 3; ++c)
        {
            // Positions, coordinates and normals are looked up separately, so two corners may
            // share a position without sharing coordinates.
            triangle.vertex[c] = mesh.vertices.FindOrAppend(Components(source.points[c]));
            triangle.texCoord[c] = mesh.texCoords.FindOrAppend(Components(source.texCoords[c]));
            triangle.normal[c] = mesh.normals.FindOrAppend(Components(up));
        }
        triangle.group = source.group;
        triangle.texture = source.texture;
        mesh.triangles.push_back(triangle);
        Progress(-1);
    }
    api->pApi_ProgressEnd();
    // Each triangle has three corners; these counts before indexing are printed beside the list
    // sizes after it.
    int corners = static_cast<int>(brushTriangles.size() * 3);
    PluginPrintf(
        "GenerateObjMesh(): %d фейсов -> %d треугольников,перевод на индексы: %d вершин -> %d вершин, %d "
        "координат -> %d координат",
        static_cast<int>(copies.faces.size()), static_cast<int>(brushTriangles.size()), corners,
        static_cast<int>(mesh.vertices.values().size()), corners,
        static_cast<int>(mesh.texCoords.values().size()));
}

void ObjAddTerrainBrush(const ExchangeTerrainBrush& brush, const std::vector<ExchangeTerrainFace>& faces,
                        ObjMesh& mesh, int* skipped)
{
    for (int32_t side = 0; side < 6; ++side)
    {
        // A terrain brush's six sides are the faces from firstFace on; the sum is taken in 64
        // bits, so a firstFace near the int32 limit cannot wrap, and a negative one is caught
        // below.
        int64_t at = static_cast<int64_t>(brush.firstFace) + side;
        if (at < 0 || at >= static_cast<int64_t>(faces.size()))
        {
            // Each side outside the face list counts as one skip.
            ++*skipped;
            continue;
        }
        const ExchangeTerrainFace& face = faces[static_cast<size_t>(at)];
        ObjTriangle triangle{};
        triangle.texture = face.texture;
        // A face with vertices is drawn from its index list; a face without them is drawn from its
        // four corners.
        if (face.vertexCount != 0)
        {
            // Indices are taken in threes, and a last one or two that do not fill a triangle are
            // ignored, so 7 indices give two triangles.
            for (int32_t i = 0; i + 2 < face.indexCount; i += 3)
            {
                bool inside = face.vertices && face.indices && face.texCoords;
                for (int c = 0; c < 3 && inside; ++c)
                {
                    int32_t index = face.indices[i + c];
                    // One index picks both the vertex and the coordinate, so it must fall inside
                    // both arrays.
                    inside = index < face.vertexCount && index < face.texCoordCount;
                }
                if (!inside)
                {
                    // Each triangle with a missing array or an out-of-range index counts one skip;
                    // the rest of the face is still read.
                    ++*skipped;
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                {
                    uint16_t index = face.indices[i + c];
                    triangle.vertex[c] = mesh.vertices.FindOrAppend(Components(face.vertices[index]));
                    triangle.texCoord[c] = mesh.texCoords.FindOrAppend(Components(face.texCoords[index]));
                }
                mesh.triangles.push_back(triangle);
            }
            continue;
        }
        // The four corners become two triangles that share the 0-2 diagonal; their coordinate and
        // normal positions stay at 0.
        static const int32_t QUAD[2][3] = {{0, 1, 2}, {2, 3, 0}};
        for (const auto& corners : QUAD)
        {
            for (int c = 0; c < 3; ++c)
                triangle.vertex[c] = mesh.vertices.FindOrAppend(Components(face.corners[corners[c]]));
            mesh.triangles.push_back(triangle);
        }
    }
}
