/*
 * Undo records for brushes, with helpers that copy a brush out of the document and put it back. A
 * transform action keeps owned copies of a brush's faces from before and after the change, and
 * swaps the matching list into the live brush. A delete action keeps a snapshot, the id of the
 * parent brush entity and the brush's place in the lists, and restores all three on undo. Both
 * actions find the live brush again by its object id each time they run. A brush that is gone only
 * prints a message, so the rest of the history can still run.
 */
#include "document/BrushActions.h"

#include "core/ConsoleOutput.h"
#include "core/DocTexture.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "document/ObjectPlace.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The live brush of that id, or null with a message: an action whose object is gone is skipped.
QTE_BrushObject* FindBrush(QTE_Document* document, int32_t id, const char* action)
{
    // A null document finds nothing. The object must be a level object and also classify as a
    // brush before it is cast.
    QTE_SelectableObject* object = document ? document->FindObjectById(id) : nullptr;
    if (!object || object->Role() != RO_LEVEL_OBJECT || object->Classify() != SO_BRUSH)
    {
        QTE_Printf("%s: браш %d не найден, действие пропущено\n", action, id);
        return nullptr;
    }
    return static_cast<QTE_BrushObject*>(object);
}

void DeleteFaces(MiniVector<QTE_MapFace*>& faces)
{
    for (QTE_MapFace* face : faces)
        delete face;
    // Only the count is reset, so the same list can be filled again by the next capture.
    faces.count = 0;
}

// The copies hold no use of their textures: a texture's use count is what the map's faces make of it.
void CopyFaces(const QTE_BrushObject* brush, MiniVector<QTE_MapFace*>& faces)
{
    // A second capture of the same list frees the earlier copies rather than adding to them.
    DeleteFaces(faces);
    for (QTE_MapFace* face : brush->m_Faces)
    {
        QTE_MapFace* copy = face->Clone(nullptr);
        copy->m_pTexture->Release();
        faces.push_back(copy);
    }
}
} // namespace

void QTE_ReselectReplacedFaces(QTE_Document* document, const std::vector<QTE_MapFace*>& replaced,
                               const MiniVector<QTE_MapFace*>& faces)
{
    MiniVector<QTE_SelectableObject*>& selection = document->m_Selection;
    uint32_t i = 0;
    // i advances only when an entry is kept or replaced: after an erase, the next entry has moved
    // into slot i. For example, with six replaced faces and five new ones, a selected replaced[5]
    // is erased, while a selected replaced[2] becomes faces[2].
    while (i < selection.count)
    {
        const auto at = std::find(replaced.begin(), replaced.end(), selection[i]);
        if (at == replaced.end())
        {
            ++i;
            continue;
        }
        const auto index = static_cast<uint32_t>(at - replaced.begin());
        if (index >= faces.count)
        {
            selection.erase(i);
            continue;
        }
        // The selected flag is copied while *at still points at the old face, before the slot is
        // overwritten.
        faces[index]->m_bSelected = (*at)->m_bSelected;
        selection[i++] = faces[index];
    }
}

int32_t QTE_ParentEntityId(const QTE_BrushObject* brush)
{
    QTE_ObjectGroup* parent = brush->m_pParentGroup;
    // A brush with no parent also gives 0.
    return parent && parent->Classify() == SO_ENTITY ? parent->m_iObjectId : 0;
}

void QTE_JoinOwner(QTE_BrushObject* brush, QTE_ObjectGroup* owner)
{
    if (!owner)
        return;
    // A brush entity's index counts entities, not groups: its brushes keep no group index.
    if (owner->Classify() == SO_OBJECT_GROUP)
        brush->m_iGroupIndex = owner->m_iIndexInDocument;
    QTE_JoinParent(brush, owner);
}

QTE_BrushObject* QTE_SnapshotBrush(const QTE_BrushObject* brush)
{
    auto* snapshot = new QTE_BrushObject;
    snapshot->CopyFrom(*brush);
    snapshot->m_iObjectId = brush->m_iObjectId;
    // A brush entity is no group of the document: its brushes are found again by the entity's id.
    snapshot->m_iGroupIndex = QTE_PlainGroupIndex(brush);
    snapshot->m_pDocument = brush->m_pDocument;
    snapshot->m_vColor = brush->m_vColor;
    return snapshot;
}

void QTE_RemoveBrushById(const QTE_BrushObject* snapshot)
{
    QTE_BrushObject* brush = FindBrush(snapshot->m_pDocument, snapshot->m_iObjectId, "QTE_RemoveBrushById");
    if (brush)
        snapshot->m_pDocument->RemoveObject(brush);
}

QTE_BrushObject* QTE_RestoreBrush(const QTE_BrushObject* snapshot, bool rejoinExistingGroup)
{
    QTE_Document* document = snapshot->m_pDocument;
    auto* brush = new QTE_BrushObject;
    brush->CopyFrom(*snapshot);
    brush->BuildHandles();
    document->AddObject(brush);
    // The snapshot's id is written after AddObject, so later actions that search for this id find
    // the restored brush.
    brush->m_iObjectId = snapshot->m_iObjectId;
    brush->SetColor(snapshot->m_vColor);

    const int32_t index = snapshot->m_iGroupIndex;
    // -1 means the brush had no group. Without rejoinExistingGroup, a group that still exists is
    // left alone and the brush stays ungrouped. Only a missing group, or rejoinExistingGroup,
    // leads on to the join below.
    if (index == -1 || (!rejoinExistingGroup && document->FindGroupByIndex(index)))
        return brush;
    brush->m_iGroupIndex = index;
    QTE_RejoinParent(brush, QTE_GroupForIndex(brush, index));
    return brush;
}

QTE_BrushObject* QTE_RestoreBrushIntoOwner(const QTE_BrushObject* snapshot, int32_t entityId,
                                           const char* action)
{
    // The existing group is joined first. The brush entity, if any, then becomes the parent
    // instead.
    QTE_BrushObject* brush = QTE_RestoreBrush(snapshot, true);
    if (!entityId)
        return brush;
    QTE_SelectableObject* entity = snapshot->m_pDocument->FindObjectById(entityId);
    if (entity && entity->Classify() == SO_ENTITY)
    {
        QTE_RejoinParent(brush, static_cast<QTE_Entity*>(entity));
        // The brush records the entity's index in the document's entity list.
        brush->m_iEntity = static_cast<QTE_Entity*>(entity)->m_iIndexInDocument;
    }
    else
        QTE_Printf("%s: сущность %d не найдена, браш остался без неё\n", action, entityId);
    return brush;
}

QTE_BrushTransformAction::~QTE_BrushTransformAction()
{
    // Each list owns its copies, and the live brush holds separate clones of them.
    DeleteFaces(m_FacesBefore);
    DeleteFaces(m_FacesAfter);
}

void QTE_BrushTransformAction::CaptureBefore(const QTE_BrushObject* brush)
{
    // Only the before capture stores the id; CaptureAfter must follow it for the same brush.
    m_iObjectId = brush->m_iObjectId;
    CopyFaces(brush, m_FacesBefore);
}

void QTE_BrushTransformAction::CaptureAfter(const QTE_BrushObject* brush)
{
    CopyFaces(brush, m_FacesAfter);
}

bool QTE_BrushTransformAction::ChangesMap() const
{
    if (m_FacesBefore.count != m_FacesAfter.count)
        return true;
    for (uint32_t i = 0; i < m_FacesBefore.count; ++i)
    {
        const QTE_MapFace& before = *m_FacesBefore[i];
        const QTE_MapFace& after = *m_FacesAfter[i];
        // TexInfo is compared byte for byte, so any change in its stored bytes counts as a change
        // to the map.
        if (before.m_iVertexCount != after.m_iVertexCount ||
            memcmp(&before.m_TexInfo, &after.m_TexInfo, sizeof(before.m_TexInfo)) != 0)
            return true;
        for (int v = 0; v < before.m_iVertexCount; ++v)
        {
            if (before.m_pVertices[v] != after.m_pVertices[v])
                return true;
        }
    }
    return false;
}

void QTE_BrushTransformAction::ApplyFaces(const MiniVector<QTE_MapFace*>& faces)
{
    QTE_BrushObject* brush = FindBrush(m_pDocument, m_iObjectId, Name());
    if (!brush)
        return;
    // The old face pointers are kept so the selection can be moved onto the new faces before the
    // old ones are freed.
    const std::vector<QTE_MapFace*> replaced(brush->m_Faces.begin(), brush->m_Faces.end());
    brush->m_Faces.count = 0;
    brush->m_Faces.reserve(faces.count);
    for (QTE_MapFace* face : faces)
        brush->m_Faces.push_back(face->Clone(brush));
    QTE_ReselectReplacedFaces(m_pDocument, replaced, brush->m_Faces);
    // The faces put back take the uses of their textures over from the ones they replace.
    for (QTE_MapFace* face : replaced)
    {
        face->m_pTexture->Release();
        delete face;
    }
    // Bounds are recomputed before FitToSelection, which reads the selected objects' boxes.
    brush->CalcBounds();
    brush->BuildHandles();
    m_pDocument->m_pBoxGizmo->FitToSelection();
    QTE_CullTreeNode::RelinkObject(m_pDocument->m_pCullTree, brush);
    QTE_GetEditorWindowServices()->FacesReplaced(m_pDocument);
}

void QTE_BrushTransformAction::Undo()
{
    ApplyFaces(m_FacesBefore);
}

void QTE_BrushTransformAction::Redo()
{
    ApplyFaces(m_FacesAfter);
}

QTE_BrushDeleteAction::~QTE_BrushDeleteAction()
{
    delete m_pBrush;
}

void QTE_BrushDeleteAction::Capture(const QTE_BrushObject* brush)
{
    // A second capture is refused because it would overwrite the owned snapshot.
    if (m_pBrush)
    {
        QTE_Printf("QTE_BrushDeleteAction::Capture: браш уже записан\n");
        return;
    }
    m_iObjectId = brush->m_iObjectId;
    m_pBrush = QTE_SnapshotBrush(brush);
    m_iParentEntityId = QTE_ParentEntityId(brush);
    m_Place = QTE_CapturePlace(brush);
}

void QTE_BrushDeleteAction::Undo()
{
    if (m_pBrush)
        QTE_RestorePlace(QTE_RestoreBrushIntoOwner(m_pBrush, m_iParentEntityId, Name()), m_Place);
}

void QTE_BrushDeleteAction::Redo()
{
    if (m_pBrush)
        QTE_RemoveBrushById(m_pBrush);
}
