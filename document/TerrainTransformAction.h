#pragma once

#include "document/ObjectAction.h"

class QTE_TerrainBrush;

// A terrain brush's shape before and after a transform: the corners, grid vertices and planes of its
// faces, kept as private copies so that undo and redo give back the exact points, not a scale undone.
class QTE_TerrainTransformAction : public QTE_ObjectAction
{
public:
    ~QTE_TerrainTransformAction() override;
    void CaptureBefore(const QTE_TerrainBrush* brush);
    void CaptureAfter(const QTE_TerrainBrush* brush);
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Трансформация ландшафта"; }
    // A press on a handle without a move records a shape that stayed as it was.
    bool ChangesMap() const override;

    // Owned, outside every document list; null until captured.
    QTE_TerrainBrush* m_pBefore = nullptr;
    QTE_TerrainBrush* m_pAfter = nullptr;

private:
    void Apply(const QTE_TerrainBrush* shape);
};
