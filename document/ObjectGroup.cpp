/*
 * Keeps a group's member list, colour and box in step: adding a member paints the group's colour
 * onto it and re-centres the box, and selecting fits the box gizmo to the group's bounds before
 * walking every member into the document's selection. Members are plain pointers the document
 * owns, so removing one only unlinks it.
 */
#include "document/ObjectGroup.h"

#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/SelectionList.h"
#include "document/StatusText.h"

#include <algorithm>

QTE_ObjectGroup::QTE_ObjectGroup(const char* name)
{
    QTE_BoundedCopy(m_szName, sizeof(m_szName), name);
}

void QTE_ObjectGroup::OnSelect(QTE_DocumentViewport* viewport)
{
    Select(viewport);
}

void QTE_ObjectGroup::DrawLighted() {}

void QTE_ObjectGroup::SetColor(const Vector& color)
{
    for (QTE_SelectableObject* member : m_Objects)
        member->SetColor(color);
    m_vColor = color;
}

int QTE_ObjectGroup::Classify()
{
    return SO_OBJECT_GROUP;
}

int QTE_ObjectGroup::Role()
{
    return RO_EDITOR_OBJECT;
}

void QTE_ObjectGroup::FitToBox(QTE_BoxGizmo*, const BBox&)
{
    UpdateBounds();
}

void QTE_ObjectGroup::UpdateBounds()
{
    // Guards the division below against a zero member count.
    if (m_Objects.count == 0)
        return;
    Vector sum;
    for (const QTE_SelectableObject* member : m_Objects)
        sum += member->BoundsCentre();
    // For example, two members centred at (0,0,0) and (4,2,0) sum to (4,2,0), so the box is
    // centred on (2,1,0).
    CentreBoundsOn(sum / static_cast<float>(m_Objects.count));
}

void QTE_ObjectGroup::AddObject(QTE_SelectableObject* object)
{
    object->SetColor(m_vColor);
    m_Objects.push_back(object);
    UpdateBounds();
}

bool QTE_ObjectGroup::RemoveObject(QTE_SelectableObject* object)
{
    // Cleared before the search, so even an object that was never a member loses its parent link.
    object->m_pParentGroup = nullptr;
    QTE_SelectableObject** entry = std::find(m_Objects.begin(), m_Objects.end(), object);
    if (entry == m_Objects.end())
        return false;
    m_Objects.erase(static_cast<uint32_t>(entry - m_Objects.begin()));
    return true;
}

void QTE_ObjectGroup::Select(QTE_DocumentViewport* viewport)
{
    if (EditorOptions.m_bIgnoreGroups || !m_pDocument)
        return;
    // Refreshed first so that the gizmo copies bounds matching where the members are now.
    UpdateBounds();
    QTE_BoxGizmo* gizmo = m_pDocument->m_pBoxGizmo;
    gizmo->Show();
    gizmo->m_vMins = m_Bounds.mins;
    gizmo->m_vMaxs = m_Bounds.maxs;
    MiniVector<QTE_SelectableObject*>& selection = m_pDocument->m_Selection;
    for (QTE_SelectableObject* member : m_Objects)
    {
        QTE_AddUniqueSelectable(selection, member);
        // A member that is itself a group runs its own Select through OnSelect, so nested groups
        // add their members too.
        member->OnSelect(viewport);
        member->m_bSelected = true;
    }
    QTE_AddUniqueGroup<QTE_SelectableObject>(selection, this);
    // Nested groups, reached through their parent's loop, have a parent and leave the status bar
    // to the top-level group; the count is of direct members only, so two members, one a group of
    // five, report 2.
    if (!m_pParentGroup)
        QTE_SetStatusText(4, "Группа из %d объектов", static_cast<int>(m_Objects.count));
}
