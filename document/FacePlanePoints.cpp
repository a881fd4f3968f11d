// A face's plane and the three points that stand for it: those a map gave, kept exactly while the face
// stays on their plane, or the corners of the polygon's largest triangle.

#include "document/MapFace.h"

#include <algorithm>
#include <cmath>

namespace
{
// How far a polygon vertex may lie off the read points' plane for the face to be still on it: the
// vertices are floats rounded from the exact construction, which adds up to this fraction of the
// largest coordinate.
constexpr double ON_READ_PLANE = 0.001;
constexpr double FLOAT_ROUNDING = 1.2e-7;
// Whole-number points are written when every polygon vertex stays this close to their plane.
constexpr double WHOLE_POINTS_TOLERANCE = 0.001;

PreciseVector VertexAt(const QTE_MapFace& face, int i)
{
    return PreciseVector(face.m_pVertices[i]);
}

// The corners (in polygon order) of the polygon's largest triangle: the best-conditioned three points
// of a thin face. False when the vertices lie on one line.
bool LargestTriangle(const QTE_MapFace& face, PreciseVector corners[3])
{
    const int n = face.m_iVertexCount;
    double best = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
        {
            PreciseVector a = VertexAt(face, j) - VertexAt(face, i);
            for (int k = j + 1; k < n; ++k)
            {
                double area = a.Cross(VertexAt(face, k) - VertexAt(face, i)).Length();
                if (area > best)
                {
                    best = area;
                    corners[0] = VertexAt(face, i);
                    corners[1] = VertexAt(face, j);
                    corners[2] = VertexAt(face, k);
                }
            }
        }
    return best > 0;
}

// The corners of the polygon's largest triangle moved onto the plane that fits all its vertices best
// (Newell's normal through their mean): a polygon stored as floats gives back its plane to a fraction of
// the rounding of any one vertex. False when the vertices lie on one line.
bool PolygonPlanePoints(const QTE_MapFace& face, PreciseVector corners[3])
{
    if (!LargestTriangle(face, corners))
        return false;
    const int n = face.m_iVertexCount;
    PreciseVector normal, mean;
    for (int i = 0; i < n; ++i)
    {
        PreciseVector a = VertexAt(face, i), b = VertexAt(face, (i + 1) % n);
        normal = normal + PreciseVector((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                                        (a.x - b.x) * (a.y + b.y));
        mean = mean + a * (1.0 / n);
    }
    double length = normal.Length();
    if (!(length > 0))
        return true;
    normal = PreciseVector(normal.x / length, normal.y / length, normal.z / length);
    for (int i = 0; i < 3; ++i)
        corners[i] = corners[i] - normal * normal.Dot(corners[i] - mean);
    return true;
}

// Every vertex of the polygon lies within the tolerance (plus, when asked, its float rounding) of the
// plane, and the polygon faces the way the plane's normal does.
bool PolygonOnPlane(const QTE_MapFace& face, const PrecisePlane& plane, double tolerance, double rounding)
{
    PreciseVector corners[3];
    PrecisePlane own;
    if (!LargestTriangle(face, corners) || !PlaneThroughPoints(corners[0], corners[1], corners[2], &own) ||
        own.normal.Dot(plane.normal) <= 0)
        return false;
    for (int i = 0; i < face.m_iVertexCount; ++i)
    {
        PreciseVector v = VertexAt(face, i);
        double largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
        if (std::fabs(plane.Distance(v)) > tolerance + rounding * largest)
            return false;
    }
    return true;
}

bool PointsPlane(const PreciseVector points[3], PrecisePlane* plane)
{
    return PlaneThroughPoints(points[0], points[1], points[2], plane);
}
} // namespace

bool QTE_MapFace::ReadPointsHold() const
{
    PrecisePlane plane;
    return (m_uFlags & FACE_PLANE_POINTS_READ) && m_iVertexCount >= 3 &&
           PointsPlane(m_vPlanePoints, &plane) && PolygonOnPlane(*this, plane, ON_READ_PLANE, FLOAT_ROUNDING);
}

void QTE_MapFace::PlaneFromVertices()
{
    m_uFlags &= ~FACE_PLANE_POINTS_READ;
    CalcPlane();
}

void QTE_MapFace::CalcPlane()
{
    if (!(m_uFlags & FACE_PLANE_POINTS_GIVEN) && !ReadPointsHold())
    {
        m_uFlags &= ~FACE_PLANE_POINTS_READ;
        if (m_iVertexCount >= 3 && !PolygonPlanePoints(*this, m_vPlanePoints))
        {
            for (int i = 0; i < 3; ++i)
                m_vPlanePoints[i] = VertexAt(*this, i);
        }
    }
    PrecisePlane plane;
    if (!PointsPlane(m_vPlanePoints, &plane))
    {
        m_Plane.normal = Vector(0, 0, 0);
        m_Plane.dist = 0.0f;
        return;
    }
    m_Plane.normal = plane.normal.ToVector();
    m_Plane.dist = static_cast<float>(plane.dist);
}

PrecisePlane QTE_MapFace::ConstructionPlane() const
{
    PrecisePlane plane;
    if (((m_uFlags & FACE_PLANE_POINTS_GIVEN) || ReadPointsHold()) && PointsPlane(m_vPlanePoints, &plane))
        return plane;
    plane.normal = PreciseVector(m_Plane.normal);
    plane.dist = m_Plane.dist;
    return plane;
}

void QTE_MapFace::KeepConstructionPlane(const PrecisePlane& plane)
{
    PrecisePlane own;
    const bool same = PointsPlane(m_vPlanePoints, &own) && own.normal.x == plane.normal.x &&
                      own.normal.y == plane.normal.y && own.normal.z == plane.normal.z &&
                      own.dist == plane.dist;
    PreciseVector corners[3];
    if (!same)
    {
        if (!LargestTriangle(*this, corners))
            return;
        for (PreciseVector& corner : corners)
            corner = corner - plane.normal * plane.Distance(corner);
        std::copy(corners, corners + 3, m_vPlanePoints);
    }
    m_uFlags |= FACE_PLANE_POINTS_READ;
}

bool QTE_MapFace::WrittenPlanePoints(PreciseVector points[3]) const
{
    if ((m_uFlags & FACE_PLANE_POINTS_GIVEN) || ReadPointsHold())
    {
        for (int i = 0; i < 3; ++i)
            points[i] = m_vPlanePoints[i];
        return true;
    }
    if (!PolygonPlanePoints(*this, points))
        return false;
    PreciseVector whole[3];
    for (int i = 0; i < 3; ++i)
        whole[i] = PreciseVector(std::round(points[i].x), std::round(points[i].y), std::round(points[i].z));
    // Whole numbers only where they move nothing: each within the tolerance of the face's plane, and
    // the polygon within it of theirs.
    PrecisePlane plane, wholePlane;
    bool near = PointsPlane(points, &plane) && PointsPlane(whole, &wholePlane) &&
                PolygonOnPlane(*this, wholePlane, WHOLE_POINTS_TOLERANCE, 0);
    for (int i = 0; i < 3 && near; ++i)
        near = std::fabs(plane.Distance(whole[i])) <= WHOLE_POINTS_TOLERANCE;
    if (near)
    {
        for (int i = 0; i < 3; ++i)
            points[i] = whole[i];
    }
    return true;
}
