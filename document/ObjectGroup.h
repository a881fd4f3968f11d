#pragma once

#include "core/common/MiniVector.h"
#include "document/SelectableObject.h"

// A named set of objects that move and select together; the base of the entities. Itself never drawn.
class QTE_ObjectGroup : public QTE_SelectableObject
{
public:
    // Not owned: the document owns the objects.
    MiniVector<QTE_SelectableObject*> m_Objects;
    // The group's position among the document's groups, which members carry as their group index; -2
    // while a new group is being built.
    int32_t m_iIndexInDocument = -2;
    char m_szName[256] = {};

    // A group named name (cut to 255 bytes), without members and without a document.
    explicit QTE_ObjectGroup(const char* name);

    // Selects the group with its members (see Select).
    void OnSelect(QTE_DocumentViewport* viewport) override;
    void DrawLighted() override;
    // Passes the colour to every member, then keeps it.
    void SetColor(const Vector& color) override;
    int Classify() override;
    int Role() override;
    // Re-centres the box on the members.
    void FitToBox(QTE_BoxGizmo* gizmo, const BBox& oldBox) override;

    // Centres the group's box on the mean of its members' box centres, keeping its extents. An empty
    // group stays where it is.
    void UpdateBounds();
    // The object takes the group's colour and is appended (twice if added twice); the box is
    // re-centred. The caller sets the object's parent group and group index.
    void AddObject(QTE_SelectableObject* object);
    // Removes the first occurrence, keeping the order of the rest; false when it was no member. The
    // object's parent group becomes null either way; the box stays where it is.
    bool RemoveObject(QTE_SelectableObject* object);
    // Unless groups are ignored by the options: shows the box gizmo around the group, selects every
    // member (each told of the viewport), lists the group itself in the selection and, for a top-level
    // group, shows the member count in the status bar.
    void Select(QTE_DocumentViewport* viewport);
};
