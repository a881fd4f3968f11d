// Commands that change the selected objects as a whole: hollowing, carving and mirroring.
#include "document/Document.h"

#include "core/ConsoleOutput.h"
#include "document/BoxGizmo.h"
#include "document/BrushActions.h"
#include "document/BrushObject.h"
#include "document/DocumentViews.h"
#include "document/DocumentWindowLink.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "document/ReplaceAction.h"
#include "document/ViewServices.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
void DeleteAll(MiniVector<QTE_BrushObject*>& brushes)
{
    for (QTE_BrushObject* brush : brushes)
        delete brush;
    brushes.clear();
}

// The per-axis factors that move every side of the brush's box inwards by inset (outwards for a
// negative inset) about its centre; false when a side would meet or pass the opposite one.
bool InsetFactors(const QTE_BrushObject& brush, float inset, Vector& factors)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        float half = (brush.m_Bounds.maxs[axis] - brush.m_Bounds.mins[axis]) * 0.5f;
        if (half <= 0.0f || half - inset <= 0.0f)
            return false;
        factors[axis] = (half - inset) / half;
    }
    return true;
}

// Corners farther than this from their face's plane leave the face bent: far above the rounding of
// corners computed from planes, far below a corner moved by a grid step.
constexpr double BENT_FACE_TOLERANCE = 0.1;

// True when every face of the brush lies in one plane. A corner moved alone bends the faces around it;
// cuts follow planes, so walls cut from such a brush would not take the shape it shows.
bool HasFlatFaces(const QTE_BrushObject& brush)
{
    for (const QTE_MapFace* face : brush.m_Faces)
    {
        const int count = face->m_iVertexCount;
        // The face's mean plane: Newell's normal through the corners' centre.
        double normal[3] = {};
        double centre[3] = {};
        for (int i = 0; i < count; ++i)
        {
            const Vector& a = face->m_pVertices[i];
            const Vector& b = face->m_pVertices[(i + 1) % count];
            normal[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
            normal[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
            normal[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
            for (int axis = 0; axis < 3; ++axis)
                centre[axis] += a[axis] / double(count);
        }
        const double length =
            std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        if (length <= 0.0)
            continue;
        for (int i = 0; i < count; ++i)
        {
            const Vector& v = face->m_pVertices[i];
            double distance = 0.0;
            for (int axis = 0; axis < 3; ++axis)
                distance += (v[axis] - centre[axis]) * normal[axis] / length;
            if (std::fabs(distance) > BENT_FACE_TOLERANCE)
                return false;
        }
    }
    return true;
}

// The pieces of target left outside every cutter, each cutter cutting what the earlier ones left; the
// answer is false, with nothing in pieces, when no cutter cut the target.
bool CarveTarget(QTE_BrushObject* target, const std::vector<QTE_BrushObject*>& cutters,
                 MiniVector<QTE_BrushObject*>& pieces)
{
    std::vector<QTE_BrushObject*> left{target};
    bool cut = false;
    for (QTE_BrushObject* cutter : cutters)
    {
        if (cutter == target)
            continue;
        std::vector<QTE_BrushObject*> next;
        for (QTE_BrushObject* piece : left)
        {
            MiniVector<QTE_BrushObject*> outside;
            MiniVector<QTE_BrushObject*> inside;
            bool pieceCut = piece->Subtract(cutter, outside, inside);
            DeleteAll(inside);
            if (!pieceCut)
            {
                DeleteAll(outside);
                next.push_back(piece);
                continue;
            }
            cut = true;
            // The target itself stays in the document until the command removes it.
            if (piece != target)
                delete piece;
            next.insert(next.end(), outside.begin(), outside.end());
        }
        left.swap(next);
    }
    if (!cut)
        return false;
    for (QTE_BrushObject* piece : left)
        pieces.push_back(piece);
    return true;
}
// The brush entity the brush belongs to; null for a brush of the world, loose or in a plain group.
QTE_ObjectGroup* BrushEntityOf(const QTE_BrushObject* brush)
{
    QTE_ObjectGroup* parent = brush->m_pParentGroup;
    return parent && parent->Classify() == SO_ENTITY ? parent : nullptr;
}
} // namespace

void QTE_Document::MakeHollow(int thickness)
{
    if (thickness == 0)
        return;
    const float wall = static_cast<float>(thickness < 0 ? -thickness : thickness);
    // The flags are cleared here and the list emptied at once, so that removing the brushes refits
    // nothing to a selection that is going away. The brushes are taken first: an entity selected with
    // them may go with its last one.
    std::vector<QTE_BrushObject*> brushes;
    for (QTE_SelectableObject* object : m_Selection)
    {
        object->m_bSelected = false;
        if (object->Classify() == SO_BRUSH)
            brushes.push_back(static_cast<QTE_BrushObject*>(object));
    }
    m_Selection.clear();
    std::vector<std::unique_ptr<QTE_ReplaceAction>> actions;
    for (QTE_BrushObject* brush : brushes)
    {
        if (!HasFlatFaces(*brush))
        {
            QTE_Printf("Сделать полым: у браша %d есть изогнутые грани, браш оставлен как был\n",
                       brush->m_iObjectId);
            continue;
        }

        // Negative walls stand outside: the brush first grows by them on every side, which the history
        // takes back with the rest.
        Vector factors;
        bool fits = thickness > 0 || InsetFactors(*brush, -wall, factors);
        auto step = std::make_unique<QTE_ReplaceAction>("Сделать полым");
        step->RecordRemoval(brush);
        if (fits && thickness < 0)
            brush->Scale(factors);
        if (!fits || !InsetFactors(*brush, wall, factors))
        {
            QTE_Printf("QTE_Document::MakeHollow(): браш %d слишком тонок для стенок толщиной %d\n",
                       brush->m_iObjectId, thickness);
            continue;
        }

        auto* inner = new QTE_BrushObject;
        inner->CopyFrom(*brush);
        inner->Scale(factors);
        MiniVector<QTE_BrushObject*> walls;
        MiniVector<QTE_BrushObject*> inside;
        brush->Subtract(inner, walls, inside);
        DeleteAll(inside);
        delete inner;
        // The brush goes before its walls come, in the order a redo takes: a brush entity's box
        // then fits the walls alone. It leaves its group or brush entity on the way out.
        QTE_ObjectGroup* owner = BrushEntityOf(brush);
        RemoveObject(brush);
        for (QTE_BrushObject* piece : walls)
            AddObject(piece);
        // A brush entity keeps its shape in the walls; other walls make a group of their own.
        QTE_ObjectGroup* group = nullptr;
        if (owner)
        {
            for (QTE_BrushObject* piece : walls)
                QTE_JoinOwner(piece, owner);
        }
        else if (walls.count > 0)
        {
            std::vector<QTE_SelectableObject*> pieces(walls.begin(), walls.end());
            group = GroupObjects(pieces.data(), static_cast<uint32_t>(pieces.size()));
        }
        step->RecordNewGroup(group);
        for (QTE_BrushObject* piece : walls)
            step->RecordAddition(piece);
        step->RemoveIfEmptied(*this, owner);
        actions.push_back(std::move(step));
    }
    // One step of the history for the whole command.
    m_pHistory->BeginGroup();
    for (std::unique_ptr<QTE_ReplaceAction>& step : actions)
        QTE_ReplaceAction::Push(std::move(step), this);
    m_pHistory->EndGroup();
    m_pBoxGizmo->Hide();
}

void QTE_Document::CarveSelection()
{
    // The cutters keep their shape until every target is cut: they leave the document only at the end.
    std::vector<QTE_BrushObject*> cutters;
    for (QTE_SelectableObject* object : m_Selection)
    {
        if (object->Classify() == SO_BRUSH)
            cutters.push_back(static_cast<QTE_BrushObject*>(object));
    }
    if (cutters.empty())
        return;

    std::vector<QTE_BrushObject*> carved;
    MiniVector<QTE_BrushObject*> pieces;
    // The group or brush entity each piece takes its brush's place in; null for the world.
    std::vector<QTE_ObjectGroup*> pieceOwners;
    for (QTE_SelectableObject* object : m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        auto* target = static_cast<QTE_BrushObject*>(object);
        if (!CarveTarget(target, cutters, pieces))
            continue;
        carved.push_back(target);
        pieceOwners.resize(pieces.count, target->m_pParentGroup);
    }
    std::vector<QTE_ObjectGroup*> entities;
    for (QTE_BrushObject* brush : carved)
    {
        QTE_ObjectGroup* entity = BrushEntityOf(brush);
        if (entity && std::find(entities.begin(), entities.end(), entity) == entities.end())
            entities.push_back(entity);
    }
    // A carved brush that was selected leaves the selection here; the rest of it stays. Removing a
    // brush deletes no group or entity, so the owners stay to be joined.
    auto action = std::make_unique<QTE_ReplaceAction>("Вырезание");
    for (QTE_BrushObject* brush : carved)
    {
        action->RecordRemoval(brush);
        RemoveObject(brush);
    }
    for (uint32_t i = 0; i < pieces.count; ++i)
    {
        AddObject(pieces[i]);
        QTE_JoinOwner(pieces[i], pieceOwners[i]);
    }
    for (QTE_BrushObject* piece : pieces)
        action->RecordAddition(piece);
    for (QTE_ObjectGroup* entity : entities)
        action->RemoveIfEmptied(*this, entity);
    QTE_ReplaceAction::Push(std::move(action), this);
}

void QTE_Document::FlipSelection(uint8_t aboutWorld, int direction)
{
    m_pHistory->BeginGroup();

    QTE_DocumentViewport* viewport = nullptr;
    if (m_pWindow)
    {
        viewport = m_pWindow->ViewportUnderCursor();
        for (int i = 0; !viewport && i < QTE_DocumentViews::VIEWPORT_COUNT; ++i)
        {
            QTE_DocumentViewport* candidate = m_pWindow->Viewport(i);
            float zoom;
            int axisX, axisY;
            if (candidate && QTE_GetViewServices()->Get2DView(candidate, zoom, axisX, axisY))
                viewport = candidate;
        }
    }
    float zoom = 0.0f;
    int axes[2] = {0, 1};
    if (viewport && !QTE_GetViewServices()->Get2DView(viewport, zoom, axes[0], axes[1]))
    {
        // A 3D view shows x and y across the screen.
        axes[0] = 0;
        axes[1] = 1;
    }

    int flags = direction == 0 ? 1 : 2;
    if (aboutWorld)
        flags |= 4;
    Vector centre;
    if (!aboutWorld && m_Selection.count > 0)
    {
        for (QTE_SelectableObject* object : m_Selection)
            centre += object->BoundsCentre();
        centre /= static_cast<float>(m_Selection.count);
    }

    for (QTE_SelectableObject* object : m_Selection)
    {
        object->BeginTransform();
        object->Mirror(flags, centre, axes);
        object->EndTransform();
    }
    m_pHistory->EndGroup();
    m_pBoxGizmo->FitToSelection();
}
