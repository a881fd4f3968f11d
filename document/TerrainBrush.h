#pragma once

#include "document/SelectableObject.h"

class QTE_BoxGizmo;
class QTE_DocTexture;
class QTE_TerrainFace;
class QTE_TerrainTransformAction;

// A terrain patch: a box of six terrain faces whose top side carries a grid of height-editable
// vertices. A level object; its move, rotate and scale slots do nothing, the box gizmo fits it.
class QTE_TerrainBrush : public QTE_SelectableObject
{
public:
    static constexpr int FACE_COUNT = 6;

    // The document is the base's: the gizmo's document for a brush made from the gizmo, set when the
    // document takes it for a brush made by a loader.
    // Top, bottom, x min, x max, y max, y min; owned. A loader fills them all before the brush is used.
    QTE_TerrainFace* m_pFaces[FACE_COUNT] = {};
    // The undo record opened by BeginTransform and not yet pushed; null otherwise.
    QTE_TerrainTransformAction* m_pPendingTransform = nullptr;

    // Empty, for the loaders: six null faces.
    QTE_TerrainBrush();
    ~QTE_TerrainBrush() override;

    // The terrain tool's constructor: the gizmo's box with its six faces, each showing the texture
    // without taking a use of it; the top face gets a grid at the terrain editor window's resolution.
    // The caller adds the brush to the document.
    static QTE_TerrainBrush* CreateFromGizmo(QTE_BoxGizmo* gizmo, QTE_DocTexture* texture);

    // Bounds of the corners and grid vertices of all six faces.
    void RecalcBounds();
    // All six faces are present and each is consistent: what a loaded brush must be to be kept.
    bool IsComplete() const;

    void DrawTextured() override;
    void DrawWireframe() override;
    void DrawFlat() override;
    void DrawShape() override;
    void DrawPart(int i) override;
    int PartCount() override { return FACE_COUNT; }
    int Classify() override { return SO_TERRAIN_BRUSH; }
    int Role() override { return RO_LEVEL_OBJECT; }
    void FitToBox(QTE_BoxGizmo* gizmo, const BBox& oldBox) override;
    // The shape before and after a fit to the box gizmo, pushed as one record.
    void BeginTransform() override;
    void EndTransform() override;
    // Pushes a delete record that undo restores the brush from.
    void RecordDelete() override;
};
