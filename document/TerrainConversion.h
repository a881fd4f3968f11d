#pragma once

#include "core/common/Vector.h"

#include <memory>
#include <vector>

class QTE_BrushObject;
class QTE_DocTexture;
class QTE_TerrainFace;

// The grid of a terrain face as the conversion to brushes reads it.
struct QTE_TerrainGrid
{
    // Cells per side.
    int resolution = 0;
    // (resolution + 1)² points, row by row.
    std::vector<Vector> vertices;
};

// The face's grid vertices; a face without a grid (resolution 1) is one cell over its four corners.
// False, with a message, when the grid does not hold (resolution + 1)² vertices.
bool QTE_ReadTerrainGrid(const QTE_TerrainFace& face, QTE_TerrainGrid& grid);

// The height the prisms stand on: the lowest of floorZ (the terrain brush's lowest point) and the
// vertices' heights.
float QTE_TerrainBaseHeight(const QTE_TerrainGrid& grid, float floorZ);

// Two prisms per grid cell, row by row: the first over the triangle (a, b, c), the second over (c, d, a),
// a the cell's first corner, b the next in the row, d and c below them. Each has a top, a bottom at z0
// and three sides, all with the texture; the top maps U along x and V along −y at scale 1. Bounds and
// planes come from the vertices.
std::vector<std::unique_ptr<QTE_BrushObject>> QTE_BuildTerrainPrisms(const QTE_TerrainGrid& grid, float z0,
                                                                     QTE_DocTexture* texture);

// Replaces the face's terrain brush in its document by the prisms, grouped; the selection list ends
// holding them (each cell's second prism first), the selected marks of what it held before are left
// as they are. Nothing is recorded for undo. False when the face has no usable grid or no document.
bool QTE_ConvertTerrainToBrushes(QTE_TerrainFace* face);
