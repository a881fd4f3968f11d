#pragma once

#include "core/common/Vector.h"
#include "plugins/plugin_api/ExchangeRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct MapExportBlocks;

// Distinct values of N floats in the order first met. Equal means == on every component, so -0 meets 0
// and a value holding NaN never meets anything (it is appended each time). Found through a hash index:
// the position given is always that of the first equal value, as a search from the front would find.
template <int N> class ObjValueList
{
public:
    using Value = std::array<float, N>;

    ObjValueList();
    ~ObjValueList();
    ObjValueList(const ObjValueList&) = delete;
    ObjValueList& operator=(const ObjValueList&) = delete;

    // The position of the value equal to it, appended at the end when there is none.
    int32_t FindOrAppend(const Value& value);
    const std::vector<Value>& values() const { return m_values; }

private:
    struct Index;
    std::vector<Value> m_values;
    std::unique_ptr<Index> m_index;
};

// One triangle of the mesh: 0-based positions in the three lists per corner, the brush it comes from
// (0 for terrain) and its texture name (the face record's, valid while the export runs).
struct ObjTriangle
{
    int32_t vertex[3];
    int32_t normal[3];
    int32_t texCoord[3];
    int32_t group;
    const char* texture;
};

// The indexed triangle mesh an OBJ export writes.
struct ObjMesh
{
    ObjValueList<3> vertices;
    ObjValueList<2> texCoords;
    ObjValueList<3> normals;
    std::vector<ObjTriangle> triangles;
};

// A triangle of a brush face before indexing.
struct ObjBrushTriangle
{
    Vector points[3];
    float texCoords[3][2];
    int32_t group;
    const char* texture;
};

// First phase: every face of every brush cut into a fan (points 0, k + 1, k + 2) with the normal
// (0, 0, 1); one progress step per brush.
std::vector<ObjBrushTriangle> ObjTriangulateBrushes(const MapExportBlocks& copies);

// The brush triangles indexed into the mesh, then a line with the counts.
void GenerateObjMesh(const MapExportBlocks& copies, ObjMesh& mesh);

// The six faces of a terrain brush from faceFirst on: a face with a grid as its index list's triangles,
// a face without one as two triangles of its corners (texture coordinate and normal position 0).
// Triangles whose indices lie outside the face's lists are left out and counted in *skipped.
void ObjAddTerrainBrush(const ExchangeTerrainBrush& brush, const std::vector<ExchangeTerrainFace>& faces,
                        ObjMesh& mesh, int* skipped);
