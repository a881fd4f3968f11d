// A brush after its corners were moved one by one: the solid its corners span, planes and all.

#include "core/ConsoleOutput.h"
#include "core/common/PreciseVector.h"
#include "document/BrushActions.h"
#include "document/BrushObject.h"
#include "document/MapFace.h"

#include <cmath>
#include <vector>

namespace
{
// Corners this close to a face's plane lie on it; the vertex tool moves corners by grid steps.
constexpr double ON_FACE = 0.01;
// Two faces of the hull with normals this close and distances within ON_FACE are one face.
constexpr double SAME_NORMAL = 1e-6;

bool SamePlane(const PrecisePlane& a, const PrecisePlane& b)
{
    return a.normal.Dot(b.normal) > 1 - SAME_NORMAL && std::fabs(a.dist - b.dist) < ON_FACE;
}

struct HullPlane
{
    PreciseVector points[3];
    PrecisePlane plane;
    double area = 0;
};

std::vector<PreciseVector> DistinctCorners(const QTE_BrushObject& brush)
{
    std::vector<PreciseVector> corners;
    for (const QTE_MapFace* face : brush.m_Faces)
    {
        for (int v = 0; v < face->m_iVertexCount; ++v)
        {
            PreciseVector p(face->m_pVertices[v]);
            bool known = false;
            for (const PreciseVector& q : corners)
                known |= (p - q).Length() < ON_FACE;
            if (!known)
                corners.push_back(p);
        }
    }
    return corners;
}

// The planes of the convex hull's faces, each through the three corners spanning the largest triangle
// of that face, normals out.
std::vector<HullPlane> HullPlanes(const std::vector<PreciseVector>& corners)
{
    std::vector<HullPlane> planes;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            for (size_t k = j + 1; k < n; ++k)
            {
                HullPlane candidate{{corners[i], corners[j], corners[k]}, {}, 0};
                double area = (corners[j] - corners[i]).Cross(corners[k] - corners[i]).Length();
                if (area < ON_FACE ||
                    !PlaneThroughPoints(corners[i], corners[j], corners[k], &candidate.plane))
                    continue;
                bool front = false, back = false;
                for (const PreciseVector& p : corners)
                {
                    double d = candidate.plane.Distance(p);
                    front |= d > ON_FACE;
                    back |= d < -ON_FACE;
                }
                if (front == back)
                    continue; // corners on both sides, or all in one plane
                if (front)
                {
                    std::swap(candidate.points[0], candidate.points[2]);
                    candidate.plane = {-candidate.plane.normal, -candidate.plane.dist};
                }
                candidate.area = area;
                bool merged = false;
                for (HullPlane& known : planes)
                {
                    if (SamePlane(known.plane, candidate.plane))
                    {
                        if (area > known.area)
                            known = candidate;
                        merged = true;
                        break;
                    }
                }
                if (!merged)
                    planes.push_back(candidate);
            }
    return planes;
}

bool FaceLiesFlat(const QTE_MapFace& face)
{
    for (int v = 0; v < face.m_iVertexCount; ++v)
    {
        PreciseVector p(face.m_pVertices[v]);
        if (std::fabs(PreciseVector(face.m_Plane.normal).Dot(p) - face.m_Plane.dist) > ON_FACE)
            return false;
    }
    return true;
}

PrecisePlane FacePlane(const QTE_MapFace& face)
{
    return {PreciseVector(face.m_Plane.normal), face.m_Plane.dist};
}

// A face whose corners span no plane, or two faces in one plane: the compilers refuse such a brush, and
// a .map import keeps one of the two.
bool FacesShareOrLackAPlane(const QTE_BrushObject& brush)
{
    for (uint32_t i = 0; i < brush.m_Faces.count; ++i)
    {
        const PrecisePlane plane = FacePlane(*brush.m_Faces[i]);
        if (plane.normal.Length() == 0)
            return true;
        for (uint32_t j = 0; j < i; ++j)
            if (SamePlane(FacePlane(*brush.m_Faces[j]), plane))
                return true;
    }
    return false;
}

// The original face that stood where the hull face stands: the one with most corners on its plane,
// of those the one facing most nearly the same way.
const QTE_MapFace* SourceFace(const QTE_BrushObject& brush, const PrecisePlane& plane)
{
    const QTE_MapFace* best = nullptr;
    int bestOn = -1;
    double bestDot = -2;
    for (const QTE_MapFace* face : brush.m_Faces)
    {
        int on = 0;
        for (int v = 0; v < face->m_iVertexCount; ++v)
            on += std::fabs(plane.Distance(PreciseVector(face->m_pVertices[v]))) <= ON_FACE;
        double dot = PreciseVector(face->m_Plane.normal).Dot(plane.normal);
        if (on > bestOn || (on == bestOn && dot > bestDot))
        {
            best = face;
            bestOn = on;
            bestDot = dot;
        }
    }
    return best;
}
} // namespace

QTE_BrushObject::Settled QTE_BrushObject::SettleMovedCorners()
{
    CalcPlanes();
    std::vector<PreciseVector> corners = DistinctCorners(*this);
    bool settled = true;
    for (const QTE_MapFace* face : m_Faces)
    {
        settled &= FaceLiesFlat(*face);
        for (const PreciseVector& p : corners)
            settled &= PreciseVector(face->m_Plane.normal).Dot(p) - face->m_Plane.dist <= ON_FACE;
    }
    if (settled && !FacesShareOrLackAPlane(*this))
        return Settled::AsTheyAre;

    std::vector<HullPlane> hull = HullPlanes(corners);
    if (hull.size() < 4)
    {
        QTE_Printf("Браш после правки вершин не имеет объёма, его вершины возвращены на место\n");
        return Settled::NoVolume;
    }
    MiniVector<QTE_MapFace*> faces;
    for (const HullPlane& side : hull)
    {
        const QTE_MapFace* source = SourceFace(*this, side.plane);
        auto* face = new QTE_MapFace(0, source->m_pTexture, this);
        face->m_TexInfo = source->m_TexInfo;
        face->m_uFlags = FACE_PLANE_POINTS_GIVEN;
        for (int i = 0; i < 3; ++i)
            face->m_vPlanePoints[i] = side.points[i];
        face->CalcPlane();
        faces.push_back(face);
    }
    bool cornerInside = false;
    for (const PreciseVector& p : corners)
    {
        bool onHull = false;
        for (const HullPlane& side : hull)
            onHull |= std::fabs(side.plane.Distance(p)) <= ON_FACE;
        cornerInside |= !onHull;
    }
    if (cornerInside)
        QTE_Printf("Браш после правки вершин не выпуклый: он заменён выпуклой оболочкой своих вершин\n");

    // Faces the face window lists in the selection give their places to the new ones, as undo swaps them.
    const std::vector<QTE_MapFace*> replaced(m_Faces.begin(), m_Faces.end());
    m_Faces.count = 0;
    for (QTE_MapFace* face : faces)
        m_Faces.push_back(face);
    if (m_pDocument)
        QTE_ReselectReplacedFaces(m_pDocument, replaced, m_Faces);
    for (QTE_MapFace* face : replaced)
        delete face;
    BuildFromPlanes();
    CalcPlanes();
    CalcBounds();
    return Settled::Rebuilt;
}
