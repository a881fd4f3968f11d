#pragma once

#include "core/common/Vector.h"
#include "plugins/mapframe/MapImportArrays.h"

#include <memory>

// What an OBJ import hands the host: one triangle face and one brush to extrude (face count -1) per
// triangle. The faces' points and texture coordinates lie in two pools of the load, three entries per
// face, freed at the end of the load.
struct ObjImportState
{
    MapImportArrays arrays; // faces and brushes
    std::unique_ptr<Vector[]> points;
    std::unique_ptr<float[][2]> texCoords;

    // Frees the pools; the faces' pointers become null.
    void FreePolygons();
};

// Reads the OBJ file's vertices and polygons and cuts every polygon into a fan of triangles. False
// when the file is missing or holds no token, and, with a message naming the line, when a vertex is cut
// short or has a coordinate that is no number, or a polygon has an index outside the vertices read so
// far: then nothing is handed out. An index -k is the k-th last vertex read so far.
bool ObjImport(const char* path, ObjImportState& state);
