/*
 * Records the deletion of a terrain brush so that it can be undone and redone. Capture takes a
 * deep copy of the brush and its faces, the index of its plain group and its place in the
 * document's lists. Undo adds a fresh copy of that snapshot to the document under the recorded id,
 * then rejoins the group and restores the place. Redo finds the brush by that id and removes it.
 * The snapshot stays owned by the action until it is destroyed, so undo can run again after each
 * redo.
 */
#include "document/TerrainDeleteAction.h"

#include "core/ConsoleOutput.h"
#include "document/Document.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"

namespace
{
// Replaces the contents of to with the items of from, one by one, after reserving room for all of
// them.
template <typename T> void CopyList(const MiniVector<T>& from, MiniVector<T>& to)
{
    to.clear();
    to.reserve(from.count);
    for (const T& item : from)
        to.push_back(item);
}

QTE_TerrainFace* CopyFace(const QTE_TerrainFace& face, QTE_TerrainBrush* owner)
{
    // The copy points to the new owner rather than the source's brush, while the document and
    // texture pointers are shared with the source.
    auto* copy = new QTE_TerrainFace(owner);
    copy->m_Bounds = face.m_Bounds;
    copy->m_bVisible = face.m_bVisible;
    copy->m_vColor = face.m_vColor;
    copy->m_pDocument = face.m_pDocument;
    copy->m_pTexture = face.m_pTexture;
    copy->m_iResolution = face.m_iResolution;
    CopyList(face.m_GridVertices, copy->m_GridVertices);
    CopyList(face.m_LockColors, copy->m_LockColors);
    CopyList(face.m_ShadingColors, copy->m_ShadingColors);
    CopyList(face.m_TexCoords, copy->m_TexCoords);
    CopyList(face.m_Indices, copy->m_Indices);
    for (int i = 0; i < 4; ++i)
        copy->m_vCorners[i] = face.m_vCorners[i];
    for (int i = 0; i < 3; ++i)
        copy->m_vPlanePoints[i] = face.m_vPlanePoints[i];
    copy->m_vNormal = face.m_vNormal;
    copy->m_fDistance = face.m_fDistance;
    return copy;
}
} // namespace

QTE_TerrainBrush* QTE_CopyTerrainBrush(const QTE_TerrainBrush& brush)
{
    // A face slot that is null in the source stays null in the copy.
    auto* copy = new QTE_TerrainBrush;
    copy->m_Bounds = brush.m_Bounds;
    copy->m_bVisible = brush.m_bVisible;
    copy->m_vColor = brush.m_vColor;
    copy->m_iObjectId = brush.m_iObjectId;
    copy->m_pDocument = brush.m_pDocument;
    for (int i = 0; i < QTE_TerrainBrush::FACE_COUNT; ++i)
        copy->m_pFaces[i] = brush.m_pFaces[i] ? CopyFace(*brush.m_pFaces[i], copy) : nullptr;
    return copy;
}

QTE_TerrainDeleteAction::~QTE_TerrainDeleteAction()
{
    // The snapshot is owned by the action; it is still null if Capture never ran.
    delete m_pBrush;
}

void QTE_TerrainDeleteAction::Capture(const QTE_TerrainBrush* brush)
{
    if (m_pBrush)
    {
        QTE_Printf("QTE_TerrainDeleteAction::Capture: ландшафт уже записан\n");
        return;
    }
    // The id is kept apart from the snapshot so that Undo can set it back on the brush it adds.
    m_iObjectId = brush->m_iObjectId;
    m_pBrush = QTE_CopyTerrainBrush(*brush);
    m_iGroupIndex = QTE_PlainGroupIndex(brush);
    m_Place = QTE_CapturePlace(brush);
}

void QTE_TerrainDeleteAction::Undo()
{
    if (!m_pBrush || !m_pDocument)
        return;
    // The box is the captured one before the cull tree takes the brush.
    QTE_TerrainBrush* brush = QTE_CopyTerrainBrush(*m_pBrush);
    // A second copy is added, so m_pBrush stays intact for any later undo.
    m_pDocument->AddTerrainBrush(brush);
    // The id is set after adding, so Redo's FindObjectById finds this brush again.
    brush->m_iObjectId = m_iObjectId;
    brush->SetColor(m_pBrush->m_vColor);
    QTE_RejoinPlainGroup(brush, m_iGroupIndex);
    QTE_RestorePlace(brush, m_Place);
}

void QTE_TerrainDeleteAction::Redo()
{
    // Each redo looks the brush up by id. If there is no document, no object with that id, or the
    // object is not a terrain brush, nothing is removed and a message is printed.
    QTE_SelectableObject* brush = m_pDocument ? m_pDocument->FindObjectById(m_iObjectId) : nullptr;
    if (!brush || brush->Classify() != SO_TERRAIN_BRUSH)
    {
        QTE_Printf("%s: ландшафт %d не найден, действие пропущено\n", Name(), m_iObjectId);
        return;
    }
    m_pDocument->RemoveObject(brush);
}
