/*
 * Holds one brush face: its polygon, a counted reference to its texture, and the mapping (axes,
 * shifts, scales, rotation) that turns each vertex into texture coordinates. The vertices, texture
 * coordinates and axis projections share one malloc'd block sized by SetVertexCount, and
 * UpdateTexCoords refills the last two from the vertices after the polygon, texture or mapping
 * change. The mapping editors check the global U and V locks before most of their writes, and
 * several mark the owner's document modified. IntersectRay picks the face by testing a ray against
 * the plane and then against the polygon.
 */
#include "document/MapFace.h"

#include "core/ActiveDocument.h"
#include "core/DocTexture.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/Winding.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

// While set, the editing methods below skip most writes to the U axis, U shift and U scale; the V
// flag does the same for V.
bool g_bTextureULock = false;
bool g_bTextureVLock = false;

namespace
{
// Per best axis: the base normal, then the V axis and the U axis that world-aligned mapping gives it.
struct BaseAxis
{
    Vector normal;
    Vector vAxis;
    Vector uAxis;
};
// Indexed by BestAxis, whose ties go to the later entry. Opposite normals share their U and V
// axes: a face facing (0,0,1) maps U along (1,0,0) and V along (0,-1,0).
const BaseAxis g_BaseAxes[6] = {
    {Vector(0, 0, 1), Vector(0, -1, 0), Vector(1, 0, 0)},
    {Vector(0, 0, -1), Vector(0, -1, 0), Vector(1, 0, 0)},
    {Vector(0, -1, 0), Vector(0, 0, -1), Vector(1, 0, 0)},
    {Vector(0, 1, 0), Vector(0, 0, -1), Vector(1, 0, 0)},
    {Vector(-1, 0, 0), Vector(0, 0, -1), Vector(0, 1, 0)},
    {Vector(1, 0, 0), Vector(0, 0, -1), Vector(0, 1, 0)},
};
// One past the table; returned for a zero normal, and callers then leave the axes unset.
constexpr int NO_BEST_AXIS = 6;

constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
constexpr double FULL_TURN = 6.283185307179586;
// How close the angles around a hit point must add up to a full turn.
constexpr double ANGLE_SUM_EPSILON = 0.0001;
// The far end of a ray, in ray lengths.
constexpr float RAY_FAR = 9999999.0f;
// Axis components and shifts this close to a whole number are snapped to it.
constexpr float SNAP_EPSILON = 0.001f;

// 0.9995 becomes 1; 0.998 stays as it is.
void SnapToWhole(float& value)
{
    float whole = std::round(value);
    if (std::fabs(value - whole) < SNAP_EPSILON)
        value = whole;
}

// 0 above the plane, 1 below, 2 exactly on it.
int PlaneSide(const Plane& plane, const Vector& point)
{
    float e = plane.normal.Dot(point) - plane.dist;
    // e is the point's signed offset along the normal; only an exact zero counts as on the plane.
    return e > 0.0f ? 0 : (e < 0.0f ? 1 : 2);
}
} // namespace

QTE_MapFace::QTE_MapFace(int vertexCount, QTE_DocTexture* texture, QTE_SelectableObject* owner)
    : m_pTexture(texture), m_pVertices(nullptr), m_pTexCoords(nullptr), m_pAxisProjections(nullptr),
      m_iVertexCount(0), m_TexInfo{}, m_uFlags(0), m_pOwner(owner), m_Plane{Vector(0, 0, 1), 0.0f}
{
    // m_pVertices is still null here, so this always allocates.
    SetVertexCount(vertexCount);
    // The AddRef below pairs with the Release that SetTexture makes when the texture is replaced.
    QTE_BoundedCopy(m_TexInfo.name, sizeof(m_TexInfo.name), texture->m_pTexture->name);
    texture->AddRef();
    m_HandleIndices.reserve(4);
}

QTE_MapFace::~QTE_MapFace()
{
    FreeVertexArrays();
}

void QTE_MapFace::FreeVertexArrays()
{
    // The three arrays are one block.
    free(m_pVertices);
    m_pVertices = nullptr;
    m_pTexCoords = nullptr;
    m_pAxisProjections = nullptr;
}

float QTE_MapFace::DefaultTextureScale()
{
    QTE_Document* document = QTE_GetActiveDocument();
    const qte_game_cfg_s* config = document ? document->m_pGameConfig : nullptr;
    // A missing key, or a fraction a settings dialog stored as a whole number, reads 0.
    if (!config || config->m_fDefaultTextureScale == 0.0f || !std::isfinite(config->m_fDefaultTextureScale))
        return 1.0f;
    return config->m_fDefaultTextureScale;
}

float QTE_MapFace::ScaleOrDefault(float scale)
{
    return scale == 0.0f ? DefaultTextureScale() : scale;
}

void QTE_MapFace::SetTexture(QTE_DocTexture* texture)
{
    if (m_pTexture)
        m_pTexture->Release();
    m_pTexture = texture;
    // The same texture again keeps the name as the face spells it (a map may write "AAATRIGGER" for the
    // WAD's "aaatrigger").
    if (strncasecmp(m_TexInfo.name, texture->m_pTexture->name, sizeof(m_TexInfo.name)) != 0)
        QTE_BoundedCopy(m_TexInfo.name, sizeof(m_TexInfo.name), texture->m_pTexture->name);
    texture->AddRef();
    // Coordinates are divided by the texture's size, so they go stale when the texture changes.
    UpdateTexCoords();
    MarkMapModified();
}

void QTE_MapFace::SetVertexCount(int n)
{
    // A negative count is treated as zero.
    size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    // One spare entry keeps every array a real block even for no vertices.
    size_t entries = count + 1;
    // Layout: the vertex array, then the texture coordinates, then the projections, each of them
    // entries long.
    size_t bytes = entries * (sizeof(Vector) + 2 * sizeof(Vector2D));
    // A polygon of the count the face already holds (a loaded face's, made for its record's points)
    // reuses the block.
    if (!m_pVertices || count != static_cast<size_t>(m_iVertexCount))
    {
        FreeVertexArrays();
        m_pVertices = static_cast<Vector*>(malloc(bytes));
        if (!m_pVertices)
            throw std::bad_alloc();
    }
    // Zeroed on reuse as well, so no old vertex survives; the polygon must be filled again.
    memset(static_cast<void*>(m_pVertices), 0, bytes);
    m_pTexCoords = reinterpret_cast<Vector2D*>(m_pVertices + entries);
    m_pAxisProjections = m_pTexCoords + entries;
    m_iVertexCount = static_cast<int32_t>(count);
}

void QTE_MapFace::SetVertices(const Vector* points, bool inOrder)
{
    // Out of order, vertex i takes points[n-1-i], which reverses the winding: for 3 points, 0
    // takes 2, 1 keeps 1 and 2 takes 0. points must hold m_iVertexCount entries.
    for (int i = 0; i < m_iVertexCount; ++i)
        m_pVertices[i] = inOrder ? points[i] : points[m_iVertexCount - 1 - i];
}

void QTE_MapFace::SetPolygon(const winding* w)
{
    SetVertexCount(w->numpoints);
    for (int i = 0; i < m_iVertexCount; ++i)
        m_pVertices[i] = w->points[i].ToVector();
    UpdateTexCoords();
}

void QTE_MapFace::UpdateTexCoords()
{
    if (!m_pTexture)
        return;
    // The scales are stored back, so a zero scale never reaches the division below.
    m_TexInfo.uScale = ScaleOrDefault(m_TexInfo.uScale);
    m_TexInfo.vScale = ScaleOrDefault(m_TexInfo.vScale);

    float width = static_cast<float>(m_pTexture->Width());
    float height = static_cast<float>(m_pTexture->Height());
    // A vertex at (64,0,0) with U axis (1,0,0), scale 1, shift 0 and a width of 64 gets s = 64 and
    // u = 1.0; t is flipped, so v runs 1 − t/height.
    for (int i = 0; i < m_iVertexCount; ++i)
    {
        float u = m_TexInfo.uAxis.Dot(m_pVertices[i]);
        float v = m_TexInfo.vAxis.Dot(m_pVertices[i]);
        float s = u / m_TexInfo.uScale + m_TexInfo.uShift;
        float t = v / m_TexInfo.vScale + m_TexInfo.vShift;
        m_pTexCoords[i] =
            Vector2D(width != 0.0f ? s / width : 0.0f, height != 0.0f ? 1.0f - t / height : 0.0f);
        // Projections keep the bare axis dot products, before scale and shift.
        m_pAxisProjections[i] = Vector2D(u, v);
    }
}

int QTE_MapFace::BestAxis() const
{
    // A zero normal has no axis to face.
    if (m_Plane.normal.Dot(m_Plane.normal) == 0.0f)
        return NO_BEST_AXIS;
    // Of equal dot products the later entry wins.
    int best = 0;
    float bestDot = 0.0f;
    // A normal of (0.7,0.7,0) dots 0.7 with entries 3 and 5; the later one, 5, wins and maps U
    // along (0,1,0).
    for (int i = 0; i < 6; ++i)
    {
        float dot = m_Plane.normal.Dot(g_BaseAxes[i].normal);
        if (dot >= bestDot)
        {
            bestDot = dot;
            best = i;
        }
    }
    return best;
}

void QTE_MapFace::ResetTextureAxes(int kind, unsigned flags)
{
    // Each flag resets its part independently of the others.
    if (flags & TEXRESET_ROTATION)
        m_TexInfo.rotation = 0.0f;
    if (flags & TEXRESET_SHIFTS)
    {
        if (!g_bTextureULock)
            m_TexInfo.uShift = 0.0f;
        if (!g_bTextureVLock)
            m_TexInfo.vShift = 0.0f;
    }
    if (flags & TEXRESET_SCALES)
    {
        m_TexInfo.uScale = DefaultTextureScale();
        m_TexInfo.vScale = DefaultTextureScale();
    }
    if (flags & TEXRESET_AXES)
    {
        // Both axes are cleared before the locks are consulted.
        m_TexInfo.uAxis = Vector(0, 0, 0);
        m_TexInfo.vAxis = Vector(0, 0, 0);
        int best = BestAxis();
        // With no best axis both axes stay zero, and the coordinates are refreshed from them.
        if (best == NO_BEST_AXIS)
        {
            UpdateTexCoords();
            MarkMapModified();
            return;
        }
        if (!g_bTextureVLock)
            m_TexInfo.vAxis = g_BaseAxes[best].vAxis;
        // The face kind makes U = normal × V and then V = U × normal, so both lie in the plane.
        // For a normal of (0,0,1) this gives U (1,0,0) and V (0,-1,0), the same as world mapping.
        if (kind == TEXTURE_AXES_FACE)
        {
            if (!g_bTextureULock)
                m_TexInfo.uAxis = NormalizeOrUp(m_Plane.normal.Cross(m_TexInfo.vAxis));
            if (!g_bTextureVLock)
                m_TexInfo.vAxis = NormalizeOrUp(m_TexInfo.uAxis.Cross(m_Plane.normal));
        }
        else if (kind == TEXTURE_AXES_WORLD && !g_bTextureULock)
        {
            m_TexInfo.uAxis = g_BaseAxes[best].uAxis;
        }
    }
    UpdateTexCoords();
    MarkMapModified();
}

void QTE_MapFace::ProjectTextureFromPlane()
{
    // Unlike ResetTextureAxes this ignores the locks, keeps the shifts, scales and rotation, and
    // does not mark the document.
    const int best = BestAxis();
    if (best != NO_BEST_AXIS)
    {
        m_TexInfo.uAxis = g_BaseAxes[best].uAxis;
        m_TexInfo.vAxis = g_BaseAxes[best].vAxis;
    }
    UpdateTexCoords();
}

void QTE_MapFace::NormalizeTextureParams()
{
    // Snapping comes before wrapping, so a shift of 63.9995 becomes 64 and then wraps to 0 on a
    // 64-wide texture.
    if (!g_bTextureULock)
    {
        SnapToWhole(m_TexInfo.uAxis.x);
        SnapToWhole(m_TexInfo.uAxis.y);
        SnapToWhole(m_TexInfo.uAxis.z);
        SnapToWhole(m_TexInfo.uShift);
    }
    if (!g_bTextureVLock)
    {
        SnapToWhole(m_TexInfo.vAxis.x);
        SnapToWhole(m_TexInfo.vAxis.y);
        SnapToWhole(m_TexInfo.vAxis.z);
        SnapToWhole(m_TexInfo.vShift);
    }
    if (!m_pTexture)
        return;
    // The remainder keeps the shift's sign.
    int32_t width = m_pTexture->Width();
    int32_t height = m_pTexture->Height();
    if (width != 0 && !g_bTextureULock)
        m_TexInfo.uShift = std::fmod(m_TexInfo.uShift, static_cast<float>(width));
    if (height != 0 && !g_bTextureVLock)
        m_TexInfo.vShift = std::fmod(m_TexInfo.vShift, static_cast<float>(height));
}

void QTE_MapFace::KeepTextureOnTransform(const Vector& scale, const Vector& before)
{
    const Vector& u = m_TexInfo.uAxis;
    const Vector& v = m_TexInfo.vAxis;
    float uScale = ScaleOrDefault(m_TexInfo.uScale);
    float vScale = ScaleOrDefault(m_TexInfo.vScale);
    float uBefore = u.Dot(before) / uScale;
    float vBefore = v.Dot(before) / vScale;

    if (!g_bTextureULock)
        m_TexInfo.uScale = uScale * (u.x * u.x * scale.x + u.y * u.y * scale.y + u.z * u.z * scale.z);
    if (!g_bTextureVLock)
        m_TexInfo.vScale = vScale * (v.x * v.x * scale.x + v.y * v.y * scale.y + v.z * v.z * scale.z);

    if (m_iVertexCount > 0)
    {
        // A collapsed axis leaves nothing to keep the texture on; its shift stays.
        const Vector& first = m_pVertices[0];
        // The new shift puts the texel that before showed under the old scale onto the first
        // vertex. before (32,0,0), first (64,0,0) and a scale going from 1 to 2 give 32 both
        // times, so the shift stays.
        if (!g_bTextureULock && m_TexInfo.uScale != 0.0f)
            m_TexInfo.uShift -= u.Dot(first) / m_TexInfo.uScale - uBefore;
        if (!g_bTextureVLock && m_TexInfo.vScale != 0.0f)
            m_TexInfo.vShift -= v.Dot(first) / m_TexInfo.vScale - vBefore;
    }
    // Texture coordinates are not refreshed here, and the document is not marked.
    NormalizeTextureParams();
}

void QTE_MapFace::GetExtremePoints(Vector points[6]) const
{
    // A face with no vertices gives six zero points.
    if (m_iVertexCount == 0)
    {
        for (int i = 0; i < 6; ++i)
            points[i] = Vector(0, 0, 0);
        return;
    }
    // Entry 2a holds the vertex lowest along axis a and entry 2a+1 the highest, so the order is
    // −x, +x, −y, +y, −z, +z.
    for (int i = 0; i < 6; ++i)
        points[i] = m_pVertices[0];
    for (int i = 1; i < m_iVertexCount; ++i)
    {
        const Vector& p = m_pVertices[i];
        for (int axis = 0; axis < 3; ++axis)
        {
            if (p[axis] < points[axis * 2][axis])
                points[axis * 2] = p;
            if (p[axis] > points[axis * 2 + 1][axis])
                points[axis * 2 + 1] = p;
        }
    }
}

void QTE_MapFace::TextureBounds(const Vector points[6], float mins[2], float maxs[2]) const
{
    float uScale = ScaleOrDefault(m_TexInfo.uScale);
    float vScale = ScaleOrDefault(m_TexInfo.vScale);
    // Scaled projections of the six points, with no shift; the first point seeds all four bounds.
    for (int i = 0; i < 6; ++i)
    {
        float u = points[i].Dot(m_TexInfo.uAxis) / uScale;
        float v = points[i].Dot(m_TexInfo.vAxis) / vScale;
        if (i == 0 || u < mins[0])
            mins[0] = u;
        if (i == 0 || u > maxs[0])
            maxs[0] = u;
        if (i == 0 || v < mins[1])
            mins[1] = v;
        if (i == 0 || v > maxs[1])
            maxs[1] = v;
    }
}

void QTE_MapFace::JustifyTexture(int mode, const Vector points[6])
{
    // Fit starts from unit scales, so the bounds it measures are in world units.
    m_TexInfo.uScale = ScaleOrDefault(m_TexInfo.uScale);
    m_TexInfo.vScale = ScaleOrDefault(m_TexInfo.vScale);
    if (mode == JUSTIFY_FIT)
    {
        if (!g_bTextureULock)
            m_TexInfo.uScale = 1.0f;
        if (!g_bTextureVLock)
            m_TexInfo.vScale = 1.0f;
    }

    float mins[2], maxs[2];
    TextureBounds(points, mins, maxs);
    float uCentre = (mins[0] + maxs[0]) / 2;
    float vCentre = (mins[1] + maxs[1]) / 2;
    int32_t width = m_pTexture ? m_pTexture->Width() : 0;
    int32_t height = m_pTexture ? m_pTexture->Height() : 0;

    switch (mode)
    {
    // The smallest V lands at zero: bounds starting at 40 give a shift of -40.
    case JUSTIFY_TOP:
        if (!g_bTextureVLock)
            m_TexInfo.vShift = -mins[1];
        break;
    case JUSTIFY_BOTTOM:
        if (!g_bTextureVLock)
            m_TexInfo.vShift = static_cast<float>(height) - maxs[1];
        break;
    case JUSTIFY_LEFT:
        if (!g_bTextureULock)
            m_TexInfo.uShift = -mins[0];
        break;
    case JUSTIFY_CENTER:
        if (!g_bTextureULock)
            m_TexInfo.uShift = static_cast<float>(width / 2) - uCentre;
        if (!g_bTextureVLock)
            m_TexInfo.vShift = static_cast<float>(height / 2) - vCentre;
        break;
    case JUSTIFY_RIGHT:
        if (!g_bTextureULock)
            m_TexInfo.uShift = static_cast<float>(width) - maxs[0];
        break;
    case JUSTIFY_FIT:
        // Scale is extent over size, so the face spans the texture once: 128 units across a
        // 64-wide texture gives a U scale of 2.
        if (width != 0 && height != 0)
        {
            if (!g_bTextureULock)
                m_TexInfo.uScale = (maxs[0] - mins[0]) / static_cast<float>(width);
            if (!g_bTextureVLock)
                m_TexInfo.vScale = (maxs[1] - mins[1]) / static_cast<float>(height);
        }
        else
        {
            if (!g_bTextureULock)
                m_TexInfo.uScale = DefaultTextureScale();
            if (!g_bTextureVLock)
                m_TexInfo.vScale = DefaultTextureScale();
        }
        // The bounds follow the new scales; the shifts do not enter them.
        TextureBounds(points, mins, maxs);
        if (!g_bTextureVLock)
            m_TexInfo.vShift = -mins[1];
        if (!g_bTextureULock)
            m_TexInfo.uShift = -mins[0];
        break;
    default:
        break;
    }
    NormalizeTextureParams();
    UpdateTexCoords();
    MarkMapModified();
}

void QTE_MapFace::RotateTexture(float degrees)
{
    // The turn is about U × V, by the difference from the stored rotation: stored 30 and asked 45
    // turns by 15 degrees.
    Vector axis = m_TexInfo.uAxis.Cross(m_TexInfo.vAxis);
    double theta = (static_cast<double>(degrees) - m_TexInfo.rotation) * DEGREES_TO_RADIANS;
    double c = std::cos(theta);
    double s = std::sin(theta);
    // c·I + s·[axis]× + (1 − c)·axis·axisᵀ, right-handed about U × V.
    auto turn = [&](const Vector& p)
    {
        Vector cross = axis.Cross(p);
        double along = (1.0 - c) * axis.Dot(p);
        return Vector(static_cast<float>(c * p.x + s * cross.x + along * axis.x),
                      static_cast<float>(c * p.y + s * cross.y + along * axis.y),
                      static_cast<float>(c * p.z + s * cross.z + along * axis.z));
    };
    Vector u = turn(m_TexInfo.uAxis);
    Vector v = turn(m_TexInfo.vAxis);
    // A locked axis keeps its old direction.
    if (!g_bTextureULock)
        m_TexInfo.uAxis = NormalizeOrUp(u);
    if (!g_bTextureVLock)
        m_TexInfo.vAxis = NormalizeOrUp(v);
    UpdateTexCoords();
    // Stored after the turn, so the next call measures its difference from this angle.
    m_TexInfo.rotation = degrees;
    MarkMapModified();
}

void QTE_MapFace::MarkMapModified() const
{
    // A face with no owner, or an owner with no document, marks nothing.
    if (m_pOwner && m_pOwner->m_pDocument)
        m_pOwner->m_pDocument->MarkModified();
}

QTE_MapFace* QTE_MapFace::Clone(QTE_SelectableObject* owner)
{
    // The constructor takes a reference on the texture; SetVertices with false reverses the copy's
    // winding, while the plane is copied as it is.
    QTE_MapFace* copy = new QTE_MapFace(m_iVertexCount, m_pTexture, owner);
    copy->SetVertices(m_pVertices, false);
    copy->m_TexInfo = m_TexInfo;
    copy->m_Plane = m_Plane;
    for (int i = 0; i < 3; ++i)
        copy->m_vPlanePoints[i] = m_vPlanePoints[i];
    // Read points stay with the plane they define; the reversed polygon no longer agrees with them,
    // and the copy of the copy, back in order, agrees again.
    copy->m_uFlags = m_uFlags & FACE_PLANE_POINTS_READ;
    copy->UpdateTexCoords();
    return copy;
}

bool QTE_MapFace::IntersectRay(const Vector ray[2], float& t) const
{
    const Vector& origin = ray[0];
    const Vector& direction = ray[1];
    // Both ends on one side means no crossing; the far end at RAY_FAR makes this a long segment,
    // not an endless ray.
    if (PlaneSide(m_Plane, origin) == PlaneSide(m_Plane, origin + direction * RAY_FAR))
        return false;
    float along = m_Plane.normal.Dot(direction);
    // Rounding of the far point can split a ray that runs in the plane.
    if (along == 0.0f)
        return false;
    // t solves normal · (origin + t·direction) = dist, and it is written even when the polygon
    // test fails.
    t = -(m_Plane.normal.Dot(origin) - m_Plane.dist) / along;
    if (m_iVertexCount < 3)
        return false;

    // The angles the polygon's edges subtend at the hit point add up to a full turn when it lies
    // inside. The directions are made as the walk goes, so any vertex count is served.
    Vector hit = origin + direction * t;
    const Vector first = NormalizeOrUp(m_pVertices[0] - hit);
    Vector previous = first;
    double sum = 0.0;
    // The last step wraps back to the first vertex, closing the loop.
    for (int i = 1; i <= m_iVertexCount; ++i)
    {
        Vector current = i < m_iVertexCount ? NormalizeOrUp(m_pVertices[i] - hit) : first;
        float dot = previous.Dot(current);
        // A dot product pushed past ±1 by rounding fails the hit instead of feeding acos a value
        // outside its range.
        if (dot < -1.0f || dot > 1.0f)
            return false;
        sum += std::acos(static_cast<double>(dot));
        previous = current;
    }
    // Inside a square the four angles are 90 degrees each and add to a full turn; from outside
    // they fall short.
    return std::fabs(FULL_TURN - sum) < ANGLE_SUM_EPSILON;
}

void QTE_MapFace::Translate(const Vector& offset)
{
    // Only the vertices move; the plane, plane points and texture coordinates are left as they
    // were.
    for (int i = 0; i < m_iVertexCount; ++i)
        m_pVertices[i] += offset;
}
