#pragma once

#include "core/common/MiniVector.h"
#include "core/common/Vector.h"
#include "core/common/Vector2D.h"
#include "document/SelectableObject.h"

#include <cstdint>

class QTE_DocTexture;
class QTE_TerrainBrush;

// Grid resolutions a terrain face accepts: 16-bit indices address at most 256 × 256 grid vertices.
constexpr int TERRAIN_MIN_RESOLUTION = 1;
constexpr int TERRAIN_MAX_RESOLUTION = 255;

// Lock colours of terrain grid vertices: the raise/lower tool leaves a locked vertex alone.
inline Vector TerrainFreeColor()
{
    return Vector(0.0f, 1.0f, 0.0f);
}
inline Vector TerrainLockedColor()
{
    return Vector(1.0f, 0.0f, 0.0f);
}

// One side of a terrain brush: a quadrilateral given by four corners, which an upward-facing side can
// carry as a regular grid of (resolution + 1)² height-editable vertices drawn as indexed triangles. A
// side without a grid is drawn as a plain quad. Its kind stays SO_GENERIC; never added to the document
// by itself.
class QTE_TerrainFace : public QTE_SelectableObject
{
public:
    // The face takes no use of it; may be null.
    QTE_DocTexture* m_pTexture = nullptr;
    // Cells per side of the grid.
    int32_t m_iResolution = 1;
    // (resolution + 1)² points, row by row; empty when the face has no grid.
    MiniVector<Vector> m_GridVertices;
    // One per grid vertex: TerrainFreeColor or TerrainLockedColor.
    MiniVector<Vector> m_LockColors;
    // Carried for saving and loading only.
    MiniVector<Vector> m_ShadingColors;
    // One per grid vertex.
    MiniVector<Vector2D> m_TexCoords;
    // Triangle list over the grid vertices, 6 entries per cell.
    MiniVector<unsigned short> m_Indices;
    Vector m_vCorners[4];
    QTE_TerrainBrush* m_pOwner;
    Vector m_vNormal = Vector(0.0f, 0.0f, 1.0f);
    float m_fDistance = 0.0f;
    // Copies of the first three corners.
    Vector m_vPlanePoints[3];

    explicit QTE_TerrainFace(QTE_TerrainBrush* owner);
    ~QTE_TerrainFace() override = default;

    // Copies the corners in order or reversed (corner i takes corners[3 - i]).
    void SetCorners(const Vector corners[4], bool inOrder);
    // Plane from corners 0, 1 and 2; the normal is left unnormalized when their cross product is zero.
    void UpdatePlane();
    // Rebuilds the grid flat between the corners at r cells per side (clamped to 1..255); resolution 1
    // removes the grid. A face not facing upward is left as it is.
    void SetResolution(int r);
    // The texture repeats 16 times across the face in each direction.
    void BuildTexCoords();
    // Called after grid vertices were moved; nothing is recomputed.
    void UpdateNormals() {}
    bool HasGrid() const { return m_GridVertices.count != 0; }
    // Only such a face carries a grid of heights; the others are the patch's sides and bottom.
    bool FacesUp() const;
    // A face read from a file can be drawn and edited: without a grid always; with one, the resolution
    // is within 1..255, there are (r + 1)² vertices with as many lock colours and texture coordinates,
    // 6r² indices, and every index addresses a vertex.
    bool IsConsistent() const;

    void DrawTextured() override;
    void DrawWireframe() override;
    void DrawFlat() override;
    void DrawShape() override;

private:
    bool IsHighlighted() const;
    Vector BrushColor() const;
    void DrawGridTriangles();
    void DrawGridOverlay();
    void DrawLockMarks();
    void DrawQuad();
};
