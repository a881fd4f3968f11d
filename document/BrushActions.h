#pragma once

#include "core/common/MiniVector.h"
#include "document/ObjectAction.h"
#include "document/ObjectPlace.h"

#include <vector>

class QTE_BrushObject;
class QTE_Document;
class QTE_MapFace;
class QTE_ObjectGroup;

// A private copy of a brush outside every document list: its faces, id, group index (-1 without a
// group), document and wireframe colour. Its parent group pointer stays null: undo finds groups by
// index.
QTE_BrushObject* QTE_SnapshotBrush(const QTE_BrushObject* brush);
// Removes and deletes the live brush with the snapshot's id; a missing brush is skipped with a message.
void QTE_RemoveBrushById(const QTE_BrushObject* snapshot);
// Puts a copy of the snapshot back into its document under the snapshot's id. A group that no longer
// exists is made anew ("Безымянная") and joined; an existing group is joined only with
// rejoinExistingGroup. Returns the restored brush.
QTE_BrushObject* QTE_RestoreBrush(const QTE_BrushObject* snapshot, bool rejoinExistingGroup);
// The id of the brush entity the brush belongs to; 0 when its parent is a plain group or none.
int32_t QTE_ParentEntityId(const QTE_BrushObject* brush);
// QTE_RestoreBrush into the snapshot's existing group, then into the brush entity of that id (0: none);
// an entity that is gone leaves the brush in the world, with a message naming the action.
QTE_BrushObject* QTE_RestoreBrushIntoOwner(const QTE_BrushObject* snapshot, int32_t entityId, const char* action);
// Makes a brush outside every group a member of the group or brush entity (null: stays in the world).
void QTE_JoinOwner(QTE_BrushObject* brush, QTE_ObjectGroup* owner);

// The face texture window lists single faces in the selection: each listed face of the replaced ones gives
// its place to the new face of its index, or leaves the list when the brush has no longer that many. Called
// before the replaced faces are freed.
void QTE_ReselectReplacedFaces(QTE_Document* document, const std::vector<QTE_MapFace*>& replaced,
                               const MiniVector<QTE_MapFace*>& faces);

// A brush's faces before and after a transform.
class QTE_BrushTransformAction : public QTE_ObjectAction
{
public:
    ~QTE_BrushTransformAction() override;
    // The brush's id and a copy of each face.
    void CaptureBefore(const QTE_BrushObject* brush);
    void CaptureAfter(const QTE_BrushObject* brush);
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Трансформация браша"; }
    // A press on a handle without a move records faces that stayed as they were.
    bool ChangesMap() const override;

    MiniVector<QTE_MapFace*> m_FacesBefore;
    MiniVector<QTE_MapFace*> m_FacesAfter;

private:
    void ApplyFaces(const MiniVector<QTE_MapFace*>& faces);
};

// A deleted brush, put back by undo into the group or brush entity it belonged to, at the places it had
// in the document's lists and among its group's members.
class QTE_BrushDeleteAction : public QTE_ObjectAction
{
public:
    ~QTE_BrushDeleteAction() override;
    // Once per action; a second capture is refused with a message.
    void Capture(const QTE_BrushObject* brush);
    void Undo() override;
    void Redo() override;
    const char* Name() const override { return "Удаление браша"; }

    // Owned; null until captured.
    QTE_BrushObject* m_pBrush = nullptr;
    // The id of the brush entity the brush belonged to; 0 when its parent was a plain group or none.
    int32_t m_iParentEntityId = 0;
    QTE_ObjectPlace m_Place;
};
