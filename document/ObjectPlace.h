#pragma once

#include <cstdint>

class QTE_ObjectGroup;
class QTE_SelectableObject;

// Where an object stood in its document's lists when it was deleted. Deletions are undone newest first,
// so putting each object back at its own positions rebuilds the lists as they were, and the map saves
// as it did before the deletion.
struct QTE_ObjectPlace
{
    // In the document's object list.
    int32_t objectIndex = -1;
    // In the document's entity list; -1 for other objects.
    int32_t entityIndex = -1;
    // In the document's terrain brush list; -1 for other objects.
    int32_t terrainIndex = -1;
    // Among the members of its group or brush entity; -1 without one.
    int32_t memberIndex = -1;
};

QTE_ObjectPlace QTE_CapturePlace(const QTE_SelectableObject* object);
// Moves the object, appended last to its document's lists and to its parent's members, back to the
// captured positions (the last one when a list has become shorter since).
void QTE_RestorePlace(QTE_SelectableObject* object, const QTE_ObjectPlace& place);
// The group, just added last to its document, takes that index and moves before the groups of higher
// ones: a map is saved with its groups' places in the list as their indices.
void QTE_PlaceGroupAtIndex(QTE_ObjectGroup* group, int32_t index);
// The group of that index in the object's document; one named "Безымянная" with that index when the group
// is gone. Null for index -1.
QTE_ObjectGroup* QTE_GroupForIndex(QTE_SelectableObject* object, int32_t index);
// The index of the plain group the object belongs to; -1 when it belongs to none or to a brush entity.
int32_t QTE_PlainGroupIndex(const QTE_SelectableObject* object);
// The object, outside every group, joins the plain group of that index (QTE_GroupForIndex), keeping its
// colour as QTE_RejoinParent does; nothing for -1.
void QTE_RejoinPlainGroup(QTE_SelectableObject* object, int32_t index);
// The object joins the group or brush entity (null: stays in the world): its parent link is set and it
// is appended to the members.
void QTE_JoinParent(QTE_SelectableObject* object, QTE_ObjectGroup* parent);
// QTE_JoinParent for an object undo puts back: it keeps the colour it had rather than taking its parent's,
// since a map's file keeps each brush's colour and a loaded brush entity's brushes keep theirs.
void QTE_RejoinParent(QTE_SelectableObject* object, QTE_ObjectGroup* parent);
