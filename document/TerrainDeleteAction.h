#pragma once

#include "document/ObjectAction.h"
#include "document/ObjectPlace.h"

class QTE_TerrainBrush;

// A copy of the brush and its faces outside every document list and group, under the brush's id.
QTE_TerrainBrush* QTE_CopyTerrainBrush(const QTE_TerrainBrush& brush);

// A deleted terrain brush: its six faces with their corners, grids, heights, lock colours, texture
// coordinates and textures, the plain group it belonged to and its places in the document's lists.
// Undo puts a copy back under its id; redo removes it again.
class QTE_TerrainDeleteAction : public QTE_ObjectAction
{
public:
    ~QTE_TerrainDeleteAction() override;
    // Once per action; a second capture is refused with a message.
    void Capture(const QTE_TerrainBrush* brush);
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Удаление ландшафта"; }

    // Owned, outside every document list; null until captured.
    QTE_TerrainBrush* m_pBrush = nullptr;
    // The index of the plain group it belonged to; -1 without one.
    int32_t m_iGroupIndex = -1;
    QTE_ObjectPlace m_Place;
};
