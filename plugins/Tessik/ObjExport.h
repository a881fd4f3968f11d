#pragma once

#include "plugins/mapframe/MapEntityWriter.h"

#include <string>
#include <vector>

// The records an OBJ export receives: faces and brushes, terrain brushes and terrain faces.
struct ObjExportCopies
{
    MapExportBlocks map; // faces and brushes; entities are not taken
    std::vector<ExchangeTerrainBrush> terrainBrushes;
    std::vector<ExchangeTerrainFace> terrainFaces;

    // Copies the records of types 0, 2, 4 and 5; other types are ignored.
    void Put(int32_t type, const void* records, uint32_t bytes);
    void Clear();
};

// The OBJ text of the brushes and terrain: vertices (y and z swapped), texture coordinates, normals,
// then the triangles with a "g" line wherever the texture changes. Empty when there is no triangle.
std::string ObjExport(const ObjExportCopies& copies);
