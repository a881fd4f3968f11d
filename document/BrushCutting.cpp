// Building a brush from its face planes, and the cuts built on it: clip, split, subtract, and the
// separating-axis intersection test.

#include "core/BBox.h"
#include "core/ConsoleOutput.h"
#include "core/Plane.h"
#include "document/BrushObject.h"
#include "document/DocLoaderThread.h"
#include "document/MapFace.h"
#include "document/Winding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// A polygon coordinate this close to a whole number becomes that number: the rounding left by the cuts
// of axial and whole-number planes, far below what moves a vertex off its plane.
constexpr double SNAP_TO_INTEGER = 0.0001;
// Polygon points closer than this are one corner: several planes meeting in one point give it once per
// cut. Faces narrower than this are not kept.
constexpr double DUPLICATE_POINT_TOLERANCE = 0.001;
constexpr float PROJECTION_START = 9999999.0f;
// How far a polygon edge may lie off a neighbouring face's plane and still be shared with it.
constexpr float EDGE_ON_PLANE_TOLERANCE = 1.0f;

bool OnPlane(const Vector& point, const Plane& plane)
{
    return std::fabs(plane.normal.Dot(point) - plane.dist) <= EDGE_ON_PLANE_TOLERANCE;
}

void SnapToIntegers(winding* w)
{
    for (int i = 0; i < w->numpoints; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            double& c = w->points[i][axis];
            double r = std::round(c);
            if (std::fabs(c - r) < SNAP_TO_INTEGER)
                c = r;
        }
    }
}

bool IsZeroNormal(const PrecisePlane& plane)
{
    return plane.normal.x == 0 && plane.normal.y == 0 && plane.normal.z == 0;
}

} // namespace

int QTE_BrushObject::RebuildPolygons(std::vector<int>* dropped)
{
    if (m_Faces.count > static_cast<uint32_t>(MAX_FACES))
        return -1;
    // A plane whose face got no polygon may still have cut a sliver off its neighbours; the polygons are
    // cut again without it, so that they are what the kept planes alone give, as a brush built again from
    // them (pasted, saved and opened) gets.
    std::vector<int> original(m_Faces.count);
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<int>(i);
    std::vector<int> gone;
    while (CutPolygons(gone))
    {
        for (int i : gone)
        {
            if (dropped)
                dropped->push_back(original[i]);
            original[i] = -1;
        }
        original.erase(std::remove(original.begin(), original.end(), -1), original.end());
        RemoveDegenerateFaces();
        gone.clear();
    }
    if (dropped)
        std::sort(dropped->begin(), dropped->end());
    return static_cast<int>(m_Faces.count);
}

bool QTE_BrushObject::CutPolygons(std::vector<int>& gone)
{
    int count = static_cast<int>(m_Faces.count);
    std::vector<PrecisePlane> planes(count);
    for (int i = 0; i < count; ++i)
        planes[i] = m_Faces[i]->ConstructionPlane();

    // Every face's polygon is cut back and forth between these two: no winding is allocated per cut.
    PreciseVector pointsA[MAX_POINTS_ON_WINDING];
    PreciseVector pointsB[MAX_POINTS_ON_WINDING];
    for (int i = 0; i < count; ++i)
    {
        QTE_MapFace* face = m_Faces[i];
        winding w{0, pointsA};
        winding spare{0, pointsB};
        bool kept = !IsZeroNormal(planes[i]) && BasePolyInto(planes[i], &w);
        // Keep the part behind every other face. A face lying wholly in another face's plane is that
        // plane given twice when both face the same way (the first one keeps it), and encloses nothing
        // when they face apart.
        for (int j = 0; j < count && kept; ++j)
        {
            if (j == i || IsZeroNormal(planes[j]))
                continue;
            const PrecisePlane behind{-planes[j].normal, -planes[j].dist};
            switch (ClipWindingInto(w, behind, &spare))
            {
            case ClipResult::Kept:
                break;
            case ClipResult::OnPlane:
                kept = j > i && planes[j].normal.Dot(planes[i].normal) > 0;
                break;
            case ClipResult::Cut:
                std::swap(w, spare);
                break;
            case ClipResult::Gone:
            case ClipResult::Refused:
                kept = false;
                break;
            }
        }
        if (kept)
        {
            SnapToIntegers(&w);
            RemoveDuplicatePoints(&w, DUPLICATE_POINT_TOLERANCE);
            kept = w.numpoints >= 3;
        }
        if (!kept)
        {
            // No polygon: the face is dropped after the pass, so no stale vertex stays behind to become a
            // handle or stretch the bounds.
            face->SetVertexCount(0);
            gone.push_back(i);
            continue;
        }
        face->SetPolygon(&w);
        face->KeepConstructionPlane(planes[i]);
        face->m_uFlags &= ~FACE_PLANE_POINTS_GIVEN;
    }
    return !gone.empty();
}

bool QTE_BrushObject::PolygonsClose() const
{
    // Every edge of a closed solid lies on the plane of a second face. An edge on no other plane borders
    // the open side of planes that enclose nothing, where the polygons reach out to the size of the
    // first square cut from each plane.
    for (uint32_t i = 0; i < m_Faces.count; ++i)
    {
        const QTE_MapFace* face = m_Faces[i];
        for (int32_t v = 0; v < face->m_iVertexCount; ++v)
        {
            const Vector& a = face->m_pVertices[v];
            const Vector& b = face->m_pVertices[(v + 1) % face->m_iVertexCount];
            bool shared = false;
            for (uint32_t j = 0; j < m_Faces.count && !shared; ++j)
                shared = j != i && OnPlane(a, m_Faces[j]->m_Plane) && OnPlane(b, m_Faces[j]->m_Plane);
            if (!shared)
                return false;
        }
    }
    return true;
}

bool QTE_BrushObject::BuildFromPlanes(std::vector<int>* dropped)
{
    int left = RebuildPolygons(dropped);
    if (left < 0)
    {
        QTE_Printf("BuildFromPlanes: %u faces, a brush may have at most %d\n", m_Faces.count, MAX_FACES);
        return false;
    }
    // A brush whose handles are deferred gets them from its builder once it is complete.
    if (!(m_uRenderFlags & RF_DEFER_HANDLES))
        BuildHandles();
    if (left < 4)
    {
        QTE_Printf("BuildFromPlanes: the planes leave %d faces, a brush needs at least 4\n", left);
        return false;
    }
    if (!PolygonsClose())
    {
        QTE_Printf("BuildFromPlanes: the polygons do not close, the planes enclose no solid\n");
        return false;
    }
    m_bValid = true;
    return true;
}

bool QTE_BrushObject::ClipByFace(const QTE_MapFace* face)
{
    if (m_Faces.count + 1 > static_cast<uint32_t>(MAX_FACES))
    {
        QTE_Printf("ClipByFace: %u faces, a brush may have at most %d\n", m_Faces.count + 1, MAX_FACES);
        return false;
    }
    QTE_MapFace* copy = CopyFaceInOrder(face, this);
    // The cutting plane is where the face stands now, not where it stood when its plane was last
    // computed (a moved or mirrored cutter keeps its old plane until then).
    if (copy->m_iVertexCount >= 3)
        copy->CalcPlane();
    // A plane within a corner's width of every vertex, on their outer side (a cut along one of the faces,
    // given again), cuts nothing and is not added: planes a rounding apart would cut slivers that come to
    // nothing and take both faces with them, leaving the brush open.
    const PrecisePlane cut = copy->ConstructionPlane();
    double front = -std::numeric_limits<double>::infinity();
    for (const QTE_MapFace* own : m_Faces)
        for (int32_t v = 0; v < own->m_iVertexCount; ++v)
            front = std::max(front, cut.Distance(PreciseVector(own->m_pVertices[v])));
    // A brush without polygons yet is cut as its planes give it.
    const bool cutsNothing =
        front != -std::numeric_limits<double>::infinity() && front <= DUPLICATE_POINT_TOLERANCE;
    CalcPlanes();
    // Every face waits for its new polygon; one that gets none is dropped.
    for (QTE_MapFace* own : m_Faces)
        own->SetVertexCount(0);
    if (cutsNothing)
        delete copy;
    else
    {
        copy->SetVertexCount(0);
        AddFace(copy);
    }
    RebuildPolygons();
    ResetTextures();
    return m_Faces.count >= 4;
}

void QTE_BrushObject::SplitByFace(const QTE_MapFace* face, QTE_BrushObject** front, QTE_BrushObject** back)
{
    // The face turned round: its vertices reversed (ClipByFace takes the plane from them) and, for a
    // face without a polygon, its stored plane negated with its plane points in the matching order.
    QTE_MapFace* flipped = CopyFaceInOrder(face, this);
    flipped->SetVertices(face->m_pVertices, false);
    flipped->m_Plane.normal = -face->m_Plane.normal;
    flipped->m_Plane.dist = -face->m_Plane.dist;
    std::swap(flipped->m_vPlanePoints[0], flipped->m_vPlanePoints[2]);

    QTE_BrushObject* frontPart = new QTE_BrushObject;
    QTE_BrushObject* backPart = new QTE_BrushObject;
    frontPart->CopyFrom(*this);
    backPart->CopyFrom(*this);
    if (!backPart->ClipByFace(face))
    {
        delete backPart;
        backPart = nullptr;
    }
    if (!frontPart->ClipByFace(flipped))
    {
        delete frontPart;
        frontPart = nullptr;
    }
    delete flipped;

    if (back)
        *back = backPart;
    else
        delete backPart;
    if (front)
        *front = frontPart;
    else
        delete frontPart;
}

bool QTE_BrushObject::Subtract(const QTE_BrushObject* carver, MiniVector<QTE_BrushObject*>& outside,
                               MiniVector<QTE_BrushObject*>& inside)
{
    if (QTE_BoxesOverlap(m_Bounds, carver->m_Bounds))
    {
        // Both brushes with planes and handles as their faces stand now: a transform may have left
        // the stored planes and handles behind.
        QTE_BrushObject cutter;
        cutter.CopyFrom(*carver);
        cutter.CalcPlanes();
        cutter.BuildHandles();
        QTE_BrushObject* work = new QTE_BrushObject;
        work->CopyFrom(*this);
        work->CalcPlanes();
        work->BuildHandles();
        if (work->Intersects(&cutter))
        {
            CutByEveryFace(work, cutter, outside, inside);
            return true;
        }
        delete work;
    }
    QTE_BrushObject* copy = new QTE_BrushObject;
    copy->CopyFrom(*this);
    copy->CalcBounds();
    outside.push_back(copy);
    return false;
}

void QTE_BrushObject::CutByEveryFace(QTE_BrushObject* work, const QTE_BrushObject& cutter,
                                     MiniVector<QTE_BrushObject*>& outside,
                                     MiniVector<QTE_BrushObject*>& inside)
{
    QTE_RelayProgressBegin(static_cast<int>(cutter.m_Faces.count), "Вырезаю");
    for (const QTE_MapFace* face : cutter.m_Faces)
    {
        QTE_BrushObject* front = nullptr;
        QTE_BrushObject* back = nullptr;
        work->SplitByFace(face, &front, &back);
        if (front)
        {
            front->CalcBounds();
            outside.push_back(front);
        }
        if (!back)
            break;
        back->CalcBounds();
        back->CalcPlanes();
        inside.push_back(back);
        if (front)
            work->CopyFrom(*back);
        QTE_RelayProgressStep(1);
    }
    QTE_RelayProgressEnd();
    delete work;
}

bool QTE_BrushObject::Intersects(const QTE_BrushObject* other) const
{
    for (const QTE_MapFace* face : m_Faces)
    {
        if (!OverlapOnAxis(face->m_Plane.normal, other))
            return false;
    }
    for (const QTE_MapFace* face : other->m_Faces)
    {
        if (!OverlapOnAxis(face->m_Plane.normal, other))
            return false;
    }
    for (const qte_brush_handle_s& a : m_EdgeHandles)
    {
        Vector ea =
            m_VertexHandles[a.m_iSecondVertex].m_vPosition - m_VertexHandles[a.m_iFirstVertex].m_vPosition;
        for (const qte_brush_handle_s& b : other->m_EdgeHandles)
        {
            Vector eb = other->m_VertexHandles[b.m_iSecondVertex].m_vPosition -
                        other->m_VertexHandles[b.m_iFirstVertex].m_vPosition;
            if (!OverlapOnAxis(NormalizeOrUp(ea.Cross(eb)), other))
                return false;
        }
    }
    return true;
}

void QTE_BrushObject::ProjectOnAxis(const Vector& axis, float& min, float& max) const
{
    min = PROJECTION_START;
    max = -PROJECTION_START;
    for (const qte_brush_handle_s& handle : m_VertexHandles)
    {
        float d = axis.Dot(handle.m_vPosition);
        min = std::min(min, d);
        max = std::max(max, d);
    }
}

bool QTE_BrushObject::OverlapOnAxis(const Vector& axis, const QTE_BrushObject* other) const
{
    float firstMin, firstMax, secondMin, secondMax;
    ProjectOnAxis(axis, firstMin, firstMax);
    other->ProjectOnAxis(axis, secondMin, secondMax);
    if (secondMin < firstMin)
    {
        std::swap(firstMin, secondMin);
        std::swap(firstMax, secondMax);
    }
    return secondMin >= firstMin && secondMin <= firstMax;
}
