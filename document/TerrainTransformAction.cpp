/*
 * Records a change to a terrain brush's shape for undo and redo. CaptureBefore and CaptureAfter
 * each store a full copy of the brush through QTE_CopyTerrainBrush, and ChangesMap compares the
 * two copies. Undo and Redo write the before or the after copy onto the live brush, found by the
 * id taken in CaptureBefore. Apply copies each face's corners, plane, grid and lists, then the
 * brush's bounds, and finally refits the box gizmo and relinks the brush in the cull tree. Both
 * copies belong to the action.
 */
#include "document/TerrainTransformAction.h"

#include "core/ConsoleOutput.h"
#include "document/BoxGizmo.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/TerrainBrush.h"
#include "document/TerrainDeleteAction.h"
#include "document/TerrainFace.h"

#include <algorithm>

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
} // namespace

QTE_TerrainTransformAction::~QTE_TerrainTransformAction()
{
    // Both snapshots belong to the action; either may still be null.
    delete m_pBefore;
    delete m_pAfter;
}

void QTE_TerrainTransformAction::CaptureBefore(const QTE_TerrainBrush* brush)
{
    // Only CaptureBefore records the id, and Apply finds the brush through it.
    m_iObjectId = brush->m_iObjectId;
    // Capturing again replaces the earlier copy.
    delete m_pBefore;
    m_pBefore = QTE_CopyTerrainBrush(*brush);
}

void QTE_TerrainTransformAction::CaptureAfter(const QTE_TerrainBrush* brush)
{
    delete m_pAfter;
    m_pAfter = QTE_CopyTerrainBrush(*brush);
}

bool QTE_TerrainTransformAction::ChangesMap() const
{
    // Without both snapshots, the action reports no change.
    if (!m_pBefore || !m_pAfter)
        return false;
    for (int i = 0; i < QTE_TerrainBrush::FACE_COUNT; ++i)
    {
        const QTE_TerrainFace* before = m_pBefore->m_pFaces[i];
        const QTE_TerrainFace* after = m_pAfter->m_pFaces[i];
        // A face slot that is null in either copy is skipped.
        if (!before || !after)
            continue;
        // Only the resolution, the corners and the grid vertex positions are compared, so a change
        // that touches only lock colours or textures reports no change.
        if (before->m_iResolution != after->m_iResolution ||
            !std::equal(std::begin(before->m_vCorners), std::end(before->m_vCorners), after->m_vCorners) ||
            !std::equal(before->m_GridVertices.begin(), before->m_GridVertices.end(),
                        after->m_GridVertices.begin(), after->m_GridVertices.end()))
            return true;
    }
    return false;
}

void QTE_TerrainTransformAction::Apply(const QTE_TerrainBrush* shape)
{
    // The brush is looked up by id on each call rather than held as a pointer, because a terrain
    // brush restored by QTE_TerrainDeleteAction::Undo is a new object under the same id.
    QTE_SelectableObject* object = m_pDocument->FindObjectById(m_iObjectId);
    if (!shape || !object || object->Classify() != SO_TERRAIN_BRUSH)
    {
        QTE_Printf("%s: ландшафт %d не найден, действие пропущено\n", Name(), m_iObjectId);
        return;
    }
    auto* brush = static_cast<QTE_TerrainBrush*>(object);
    for (int i = 0; i < QTE_TerrainBrush::FACE_COUNT; ++i)
    {
        QTE_TerrainFace* face = brush->m_pFaces[i];
        const QTE_TerrainFace* from = shape->m_pFaces[i];
        if (!face || !from)
            continue;
        // The plane data is copied from the snapshot rather than recomputed from the corners.
        face->m_Bounds = from->m_Bounds;
        std::copy(std::begin(from->m_vCorners), std::end(from->m_vCorners), face->m_vCorners);
        std::copy(std::begin(from->m_vPlanePoints), std::end(from->m_vPlanePoints), face->m_vPlanePoints);
        face->m_vNormal = from->m_vNormal;
        face->m_fDistance = from->m_fDistance;
        face->m_GridVertices.clear();
        face->m_GridVertices.reserve(from->m_GridVertices.count);
        for (const Vector& vertex : from->m_GridVertices)
            face->m_GridVertices.push_back(vertex);
        // A grid made anew at another resolution comes back with its lists; the lock marks, which the
        // file does not keep, stay as they are on a grid of the same size.
        if (face->m_iResolution != from->m_iResolution)
        {
            face->m_iResolution = from->m_iResolution;
            CopyList(from->m_LockColors, face->m_LockColors);
        }
        // The indices, texture coordinates and shading colours are copied whether or not the
        // resolution changed.
        CopyList(from->m_Indices, face->m_Indices);
        CopyList(from->m_TexCoords, face->m_TexCoords);
        CopyList(from->m_ShadingColors, face->m_ShadingColors);
    }
    // The brush's bounds are set before the gizmo is refitted and the brush is relinked in the
    // cull tree, so both of those steps see the new box.
    brush->m_Bounds = shape->m_Bounds;
    m_pDocument->m_pBoxGizmo->FitToSelection();
    QTE_CullTreeNode::RelinkObject(m_pDocument->m_pCullTree, brush);
}

void QTE_TerrainTransformAction::Undo()
{
    Apply(m_pBefore);
}

void QTE_TerrainTransformAction::Redo()
{
    Apply(m_pAfter);
}
