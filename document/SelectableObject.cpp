/*
 * Gives the base object's defaults: no copy, SO_GENERIC kind, editor-object role, empty drawing
 * and transform slots, and wireframe, flat and lighted drawing that fall back to the textured
 * slot. Mirror and CentreBoundsOn move only the bounding box and report the old centre to the box
 * owner. The free functions keep a holder list free of duplicates, pick the drawing slot for a
 * render type and climb parent groups to the outermost holder.
 */
#include "document/SelectableObject.h"

#include "document/DocumentViewport.h"
#include "document/ObjectGroup.h"

#include <algorithm>

void QTE_BBoxOwner::BBoxChanged(const Vector&) {}

// The object is its own box owner, so a class that overrides BBoxChanged hears its own
// re-centring.
QTE_SelectableObject::QTE_SelectableObject() : m_Bounds{0, Vector(), Vector()}, m_pBoxOwner(this) {}

QTE_SelectableObject::~QTE_SelectableObject() = default;

QTE_SelectableObject* QTE_SelectableObject::Clone()
{
    return nullptr;
}

void QTE_SelectableObject::OnSelect(QTE_DocumentViewport*) {}

void QTE_SelectableObject::DrawTextured() {}

void QTE_SelectableObject::DrawWireframe()
{
    DrawTextured();
}

void QTE_SelectableObject::DrawFlat()
{
    DrawTextured();
}

void QTE_SelectableObject::DrawLighted()
{
    DrawTextured();
}

void QTE_SelectableObject::DrawShape() {}

void QTE_SelectableObject::DrawPart(int) {}

int QTE_SelectableObject::PartCount()
{
    return 0;
}

void QTE_SelectableObject::SetColor(const Vector& color)
{
    m_vColor = color;
}

int QTE_SelectableObject::Classify()
{
    return SO_GENERIC;
}

int QTE_SelectableObject::Role()
{
    return RO_EDITOR_OBJECT;
}

void QTE_SelectableObject::FitToBox(QTE_BoxGizmo*, const BBox&) {}

void QTE_SelectableObject::Move(const Vector&) {}

void QTE_SelectableObject::Rotate(const Vector&, const Vector&) {}

void QTE_SelectableObject::Scale(const Vector&) {}

void QTE_SelectableObject::BeginTransform() {}

void QTE_SelectableObject::EndTransform() {}

void QTE_SelectableObject::RecordDelete() {}

void QTE_SelectableObject::Mirror(int flags, const Vector& centre, const int* axes)
{
    // With centre at the origin, box centre (10,4,0), axes {0,1} and flags 1, the offset becomes
    // (-10,4,0) and the box is re-centred there.
    Vector offset = BoundsCentre() - centre;
    if (flags & 1)
        offset[axes[0]] = -offset[axes[0]];
    if (flags & 2)
        offset[axes[1]] = -offset[axes[1]];
    CentreBoundsOn(centre + offset);
}

Vector QTE_SelectableObject::BoundsCentre() const
{
    return m_Bounds.mins + (m_Bounds.maxs - m_Bounds.mins) * 0.5f;
}

void QTE_SelectableObject::CentreBoundsOn(const Vector& centre)
{
    Vector oldCentre = BoundsCentre();
    // Both corners shift by the same amount, so the extents stay as they were.
    m_Bounds.mins = m_Bounds.mins - oldCentre + centre;
    m_Bounds.maxs = m_Bounds.maxs - oldCentre + centre;
    // The owner is told only after the box has moved, and gets the centre from before.
    m_pBoxOwner->BBoxChanged(oldCentre);
}

void QTE_PushBackUnique(QTE_SelectableObject* object, QTE_CullTreeNode* node)
{
    std::vector<QTE_CullTreeNode*>& holders = object->m_HolderNodes;
    // A linear search; a node already listed is not added again.
    if (std::find(holders.begin(), holders.end(), node) == holders.end())
        holders.push_back(node);
}

void QTE_DrawObject(QTE_SelectableObject* object, int renderType)
{
    switch (renderType)
    {
    case QTE_DocumentViewport::RENDER_TEXTURED:
    case QTE_DocumentViewport::RENDER_LIGHTMAP_SCALE:
    case QTE_DocumentViewport::RENDER_EFFECTS:
        object->DrawTextured();
        break;
    case QTE_DocumentViewport::RENDER_FLAT:
        object->DrawFlat();
        break;
    case QTE_DocumentViewport::RENDER_LIGHTED:
        object->DrawLighted();
        break;
    case QTE_DocumentViewport::RENDER_WIREFRAME:
        object->DrawWireframe();
        break;
    case QTE_DocumentViewport::RENDER_COLLISION:
        object->DrawShape();
        break;
    // Any other render type leaves the object undrawn.
    default:
        break;
    }
}

QTE_SelectableObject* QTE_Outermost(QTE_SelectableObject* object)
{
    // The object must not be null; the loop stops at the first holder with no parent group.
    while (object->m_pParentGroup)
        object = object->m_pParentGroup;
    return object;
}
