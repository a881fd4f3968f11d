#pragma once

#include "core/common/Vector.h"

class QTE_Document;
class QTE_TerrainFace;
class QTE_ToolTerrain;

// A way the terrain tool changes the edited face's grid while a mouse button is held: applied in every
// frame of every view of the document drawn.
class QTE_TerrainToolSubTool
{
public:
    explicit QTE_TerrainToolSubTool(QTE_ToolTerrain* owner) : m_pOwner(owner) {}
    virtual ~QTE_TerrainToolSubTool() = default;
    QTE_TerrainToolSubTool(const QTE_TerrainToolSubTool&) = delete;
    QTE_TerrainToolSubTool& operator=(const QTE_TerrainToolSubTool&) = delete;

    virtual int GetID() { return 0; }
    // Left sets the direction to 1, right to -1; middle leaves it.
    virtual void OnMouseDown(int button) = 0;
    // The direction returns to 0.
    virtual void OnMouseUp(int button) = 0;
    virtual void Apply(QTE_Document& document) = 0;

    // 1 while the left button is held, -1 while the right one is, else 0.
    int m_iDirection = 0;

protected:
    // Both sub-tools press and release alike.
    void PressDirection(int button);
    // The point under the cursor on the edited face of the document, with Z = 0; the projector moves
    // there. False, and nothing moved, while no face of the document is edited, none of its views is
    // under the cursor, or the 3D cursor ray does not meet the face's plane ahead.
    bool PointUnderCursor(QTE_Document& document, QTE_TerrainFace*& face, Vector& point) const;

    QTE_ToolTerrain* m_pOwner;
};

// Raises (left) or lowers (right) the free grid vertices around the point, by 2 × power / 32 units per
// application at the point, falling off to nothing at radius² units.
class QTE_RaiseLowerSubTool : public QTE_TerrainToolSubTool
{
public:
    static constexpr int ID = 2;

    using QTE_TerrainToolSubTool::QTE_TerrainToolSubTool;
    int GetID() override { return ID; }
    void OnMouseDown(int button) override { PressDirection(button); }
    void OnMouseUp(int /*button*/) override { m_iDirection = 0; }
    void Apply(QTE_Document& document) override;
};

// Frees (left) or locks (right) the grid vertices within radius² units of the point.
class QTE_VertexLockSubTool : public QTE_TerrainToolSubTool
{
public:
    static constexpr int ID = 3;

    using QTE_TerrainToolSubTool::QTE_TerrainToolSubTool;
    int GetID() override { return ID; }
    void OnMouseDown(int button) override { PressDirection(button); }
    void OnMouseUp(int /*button*/) override { m_iDirection = 0; }
    void Apply(QTE_Document& document) override;
};

// The face the terrain editor window edits, when it is of that document; null otherwise.
QTE_TerrainFace* QTE_EditedTerrainFaceOf(const QTE_Document& document);
// The falloff of a sub-tool at squared XY distance d² from the point for radius R: 1 − d² / (R²)², at
// least 0.
float QTE_TerrainFalloff(float distanceSquared, float radius);
// One raise/lower step over the face's free grid vertices: each moves by step × falloff × power.
void QTE_RaiseLowerGrid(QTE_TerrainFace& face, const Vector& point, const Vector& step, float radius,
                        float power);
