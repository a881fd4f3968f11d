#pragma once

#include "core/common/Vector.h"

#include <memory>
#include <string>
#include <vector>

class QTE_BrushObject;
class QTE_DocTexture;
class QTE_TerrainBrush;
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
// planes come from the vertices. A triangle without area seen from above, or lying at z0 whole, holds
// no volume and gives no prism; a side with an edge at z0 keeps its distinct corners, and one left
// with fewer than three is left out.
std::vector<std::unique_ptr<QTE_BrushObject>> QTE_BuildTerrainPrisms(const QTE_TerrainGrid& grid, float z0,
                                                                     QTE_DocTexture* texture);

// The face that gives the terrain its shape, whichever face was picked: the one facing up, one with a
// grid before one without. Null when no face faces up.
QTE_TerrainFace* QTE_TerrainSurface(const QTE_TerrainBrush& terrain);

// Why the terrain the face belongs to cannot become brushes, as the user is told; empty when it can.
std::string QTE_TerrainConversionProblem(const QTE_TerrainFace& face);

// Replaces the terrain brush the face belongs to, in its document, by the prisms of its surface
// (QTE_TerrainSurface), grouped, as one step of the history; the selection list ends holding them (each
// cell's second prism first), the selected marks of what it held before are left as they are. False,
// with the problem logged and the map unchanged, when QTE_TerrainConversionProblem names one.
bool QTE_ConvertTerrainToBrushes(QTE_TerrainFace* face);
