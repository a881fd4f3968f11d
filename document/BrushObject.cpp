#include "document/BrushObject.h"

#include "core/BBox.h"
#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "core/Rotation.h"
#include "document/BoxGizmo.h"
#include "document/BrushActions.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "document/StatusText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace
{
// Start of a bounds search: every vertex lowers the minimum and raises the maximum.
constexpr float BOUNDS_START = 9999999.0f;
// Vertices closer than this share one vertex handle.
constexpr float HANDLE_MERGE_DISTANCE = 0.01f;
constexpr float HANDLE_MERGE_DISTANCE_SQUARED = HANDLE_MERGE_DISTANCE * HANDLE_MERGE_DISTANCE;
// FitToBox keeps the texture of faces only while every scale component lies this close to 1.
constexpr float TEXTURE_LOCK_SCALE_TOLERANCE = 0.0001f;

// A plane from the vertices needs three of them; a face whose plane points are given has its plane
// without any.
bool CanCalcPlane(const QTE_MapFace* face)
{
    return face->m_iVertexCount >= 3 || (face->m_uFlags & FACE_PLANE_POINTS_GIVEN);
}

// The plane of a face whose polygon moved stands where the polygon now lies: rays, the point-entity tool
// and the clipboard read it.
void FollowPolygon(QTE_MapFace* face)
{
    if (face->m_iVertexCount >= 3)
        face->CalcPlane();
}

// Every vertex v becomes (v - from) * scale + to, componentwise.
void ScaleVertices(QTE_MapFace* face, const Vector& from, const Vector& scale, const Vector& to)
{
    for (int i = 0; i < face->m_iVertexCount; ++i)
    {
        Vector& v = face->m_pVertices[i];
        v = (v - from) * scale + to;
    }
}
} // namespace

QTE_BrushObject::~QTE_BrushObject()
{
    delete m_pPendingTransform;
    DeleteFaces();
}

void QTE_BrushObject::DeleteFaces()
{
    for (QTE_MapFace* face : m_Faces)
        delete face;
    m_Faces.count = 0;
}

QTE_MapFace* QTE_BrushObject::CopyFaceInOrder(const QTE_MapFace* face, QTE_SelectableObject* owner)
{
    QTE_MapFace* copy = new QTE_MapFace(face->m_iVertexCount, face->m_pTexture, owner);
    int count = face->m_iVertexCount;
    std::copy(face->m_pVertices, face->m_pVertices + count, copy->m_pVertices);
    std::copy(face->m_pTexCoords, face->m_pTexCoords + count, copy->m_pTexCoords);
    copy->m_TexInfo = face->m_TexInfo;
    copy->m_Plane = face->m_Plane;
    std::copy(face->m_vPlanePoints, face->m_vPlanePoints + 3, copy->m_vPlanePoints);
    copy->m_uFlags = face->m_uFlags & FACE_PLANE_POINTS_READ;
    return copy;
}

void QTE_BrushObject::AddFace(QTE_MapFace* face)
{
    m_Faces.push_back(face);
    if (m_Faces[0]->m_iVertexCount > 0 && !(m_uRenderFlags & RF_DEFER_HANDLES))
        BuildHandles();
}

void QTE_BrushObject::CopyFrom(const QTE_BrushObject& source)
{
    DeleteFaces();
    m_Faces.reserve(source.m_Faces.count);
    m_Bounds = source.m_Bounds;
    for (const QTE_MapFace* face : source.m_Faces)
    {
        // Only faces with a polygon are copied, so the copy counts the faces it holds.
        if (face && face->m_iVertexCount >= 3)
            m_Faces.push_back(CopyFaceInOrder(face, this));
    }
}

void QTE_BrushObject::CalcPlanes()
{
    for (QTE_MapFace* face : m_Faces)
    {
        if (CanCalcPlane(face))
            face->CalcPlane();
    }
}

void QTE_BrushObject::CalcBounds()
{
    m_Bounds.mins.Set(BOUNDS_START, BOUNDS_START, BOUNDS_START);
    m_Bounds.maxs.Set(-BOUNDS_START, -BOUNDS_START, -BOUNDS_START);
    for (const QTE_MapFace* face : m_Faces)
    {
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            QTE_VecMin(face->m_pVertices[i], m_Bounds.mins);
            QTE_VecMax(face->m_pVertices[i], m_Bounds.maxs);
        }
    }
    m_Bounds.dims = 3;
}

void QTE_BrushObject::ResetTextures()
{
    for (QTE_MapFace* face : m_Faces)
        face->ResetTextureAxes(TEXTURE_AXES_FACE, TEXRESET_ALL);
    BuildHandles();
}

void QTE_BrushObject::RemoveDegenerateFaces()
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_Faces.count; ++i)
    {
        if (m_Faces[i]->m_iVertexCount < 3)
            delete m_Faces[i];
        else
            m_Faces[kept++] = m_Faces[i];
    }
    m_Faces.count = kept;
}

void QTE_BrushObject::BuildHandles()
{
    // A closed convex solid has half its polygons' corners as edges and, by Euler's formula, edges
    // minus faces plus two vertices: room for those is made once instead of growing handle by handle.
    uint32_t corners = 0;
    for (const QTE_MapFace* face : m_Faces)
        corners += static_cast<uint32_t>(std::max(face->m_iVertexCount, 0));
    uint32_t edges = corners / 2;
    uint32_t vertices = edges + 2 > m_Faces.count ? edges + 2 - m_Faces.count : 0;
    if (m_VertexHandles.capacity < vertices)
        m_VertexHandles.reserve(std::min(vertices, static_cast<uint32_t>(MAX_VERTEX_HANDLES)));
    if (m_EdgeHandles.capacity < edges)
        m_EdgeHandles.reserve(edges);
    m_VertexHandles.clear();
    m_EdgeHandles.clear();
    for (QTE_MapFace* face : m_Faces)
    {
        face->m_HandleIndices.clear();
        Vector centre;
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            const Vector& vertex = face->m_pVertices[i];
            centre += vertex;
            int index = AddVertexHandle(vertex);
            if (index < 0)
            {
                // The 16-bit handle indices cannot name more vertices: the brush is left without
                // handles rather than with indices that point nowhere.
                QTE_Printf("BuildHandles: more than %d vertices, the brush gets no handles\n",
                           MAX_VERTEX_HANDLES);
                m_VertexHandles.count = 0;
                for (QTE_MapFace* other : m_Faces)
                    other->m_HandleIndices.count = 0;
                return;
            }
            face->m_HandleIndices.push_back(static_cast<int16_t>(index));
        }
        if (face->m_iVertexCount > 0)
            centre *= 1.0f / static_cast<float>(face->m_iVertexCount);
        face->m_vCentre = centre;
    }

    for (const QTE_MapFace* face : m_Faces)
    {
        // A face without points has no edges.
        uint32_t count = face->m_HandleIndices.count;
        for (uint32_t i = 0; i < count; ++i)
        {
            qte_brush_handle_s edge{};
            edge.m_iType = BRUSH_HANDLE_EDGE;
            edge.m_iFirstVertex = face->m_HandleIndices[i];
            edge.m_iSecondVertex = face->m_HandleIndices[(i + 1) % count];
            edge.m_vPosition = (m_VertexHandles[edge.m_iFirstVertex].m_vPosition +
                                m_VertexHandles[edge.m_iSecondVertex].m_vPosition) *
                               0.5f;
            edge.m_vSavedPosition = edge.m_vPosition;
            AddEdgeHandle(edge);
        }
    }
}

int QTE_BrushObject::AddVertexHandle(const Vector& point)
{
    for (uint32_t i = 0; i < m_VertexHandles.count; ++i)
    {
        Vector d = m_VertexHandles[i].m_vPosition - point;
        float squared = d.Dot(d);
        // A square from the merge distance's own rounded square up has a rounded root of at least
        // that distance: the root is taken only for pairs it may merge, with the same result.
        if (squared >= HANDLE_MERGE_DISTANCE_SQUARED)
            continue;
        if (std::sqrt(squared) < HANDLE_MERGE_DISTANCE)
            return static_cast<int>(i);
    }
    if (m_VertexHandles.count >= static_cast<uint32_t>(MAX_VERTEX_HANDLES))
        return -1;

    qte_brush_handle_s handle{};
    handle.m_iType = BRUSH_HANDLE_VERTEX;
    handle.m_vPosition = point;
    handle.m_vSavedPosition = point;
    m_VertexHandles.push_back(handle);
    return static_cast<int>(m_VertexHandles.count - 1);
}

void QTE_BrushObject::AddEdgeHandle(const qte_brush_handle_s& handle)
{
    for (const qte_brush_handle_s& edge : m_EdgeHandles)
    {
        if ((edge.m_iFirstVertex == handle.m_iFirstVertex &&
             edge.m_iSecondVertex == handle.m_iSecondVertex) ||
            (edge.m_iFirstVertex == handle.m_iSecondVertex && edge.m_iSecondVertex == handle.m_iFirstVertex))
            return;
    }
    qte_brush_handle_s added = handle;
    added.m_bSelected = false;
    m_EdgeHandles.push_back(added);
}

void QTE_BrushObject::ApplyVertexHandles()
{
    bool moved = false;
    for (QTE_MapFace* face : m_Faces)
    {
        // Vertices beyond the handle indices (a brush left without handles) stay where they are.
        int count = std::min(face->m_iVertexCount, static_cast<int>(face->m_HandleIndices.count));
        for (int i = 0; i < count; ++i)
        {
            // A corner the handle did not move keeps its stored value, the sign of a zero included:
            // corners of two faces merged into one handle may differ in it.
            const Vector& position = m_VertexHandles[face->m_HandleIndices[i]].m_vPosition;
            if (face->m_pVertices[i] == position)
                continue;
            moved = true;
            face->m_pVertices[i] = position;
        }
        face->UpdateTexCoords();
    }
    CalcBounds();
    if (moved && m_pDocument)
        m_pDocument->MarkModified();
}

void QTE_BrushObject::BBoxChanged(const Vector&) {}

QTE_SelectableObject* QTE_BrushObject::Clone()
{
    QTE_BrushObject* copy = new QTE_BrushObject;
    copy->CopyFrom(*this);
    copy->CalcBounds();
    return copy;
}

void QTE_BrushObject::OnSelect(QTE_DocumentViewport*)
{
    if (m_pDocument)
    {
        m_pDocument->m_pBoxGizmo->Show();
        m_pDocument->m_pBoxGizmo->ExtendToObject(this);
    }
    if (!m_pParentGroup)
        QTE_SetStatusText(4, "Браш с %d гранями", static_cast<int>(m_Faces.count));
}

int QTE_BrushObject::PartCount()
{
    return static_cast<int>(m_Faces.count);
}

void QTE_BrushObject::Move(const Vector& offset)
{
    m_Bounds.mins += offset;
    m_Bounds.maxs += offset;
    for (QTE_MapFace* face : m_Faces)
    {
        face->Translate(offset);
        FollowPolygon(face);
    }
    BuildHandles();
}

void QTE_BrushObject::FitToBox(QTE_BoxGizmo* gizmo, const BBox& oldBox)
{
    Vector newCentre = gizmo->m_vMins + (gizmo->m_vMaxs - gizmo->m_vMins) * 0.5f;
    Vector oldCentre = oldBox.mins + (oldBox.maxs - oldBox.mins) * 0.5f;
    // Componentwise; 0 where the old box has no extent.
    Vector scale = (gizmo->m_vMaxs - gizmo->m_vMins) / (oldBox.maxs - oldBox.mins);
    Vector shift = newCentre - oldCentre;
    if (scale == Vector(1.0f, 1.0f, 1.0f) && std::sqrt(shift.Dot(shift)) < 0.001f)
        return;

    bool keepTexture = EditorOptions.m_bTextureLock &&
                       std::fabs(scale.x - 1.0f) <= TEXTURE_LOCK_SCALE_TOLERANCE &&
                       std::fabs(scale.y - 1.0f) <= TEXTURE_LOCK_SCALE_TOLERANCE &&
                       std::fabs(scale.z - 1.0f) <= TEXTURE_LOCK_SCALE_TOLERANCE;
    for (QTE_MapFace* face : m_Faces)
    {
        if (face->m_iVertexCount == 0)
            continue;
        Vector before = face->m_pVertices[0];
        ScaleVertices(face, oldCentre, scale, newCentre);
        if (keepTexture)
            face->KeepTextureOnTransform(scale, before);
        FollowPolygon(face);
    }
    CalcBounds();
    BuildHandles();
    if (m_pDocument)
        m_pDocument->MarkModified();
}

void QTE_BrushObject::Rotate(const Vector& centre, const Vector& angles)
{
    // The image of the world origin under the rotation about the centre: the texture shifts follow it.
    Vector origin;
    QTE_RotatePoints(centre, angles, &origin, 1);
    for (QTE_MapFace* face : m_Faces)
    {
        QTE_RotatePoints(centre, angles, face->m_pVertices, face->m_iVertexCount);
        if (face->m_iVertexCount >= 3)
            face->PlaneFromVertices();
        if (EditorOptions.m_bTextureLock)
        {
            qte_face_texinfo_s& tex = face->m_TexInfo;
            Vector axes[2] = {tex.uAxis, tex.vAxis};
            QTE_RotatePoints(Vector(), angles, axes, 2);
            tex.uAxis = axes[0];
            tex.vAxis = axes[1];
            tex.uShift -= origin.Dot(tex.uAxis) / QTE_MapFace::ScaleOrDefault(tex.uScale);
            tex.vShift -= origin.Dot(tex.vAxis) / QTE_MapFace::ScaleOrDefault(tex.vScale);
            face->NormalizeTextureParams();
        }
        else
        {
            face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_AXES);
        }
        face->UpdateTexCoords();
    }
    CalcBounds();
    BuildHandles();
}

void QTE_BrushObject::Scale(const Vector& factors)
{
    Vector centre = BoundsCentre();
    for (QTE_MapFace* face : m_Faces)
    {
        if (face->m_iVertexCount == 0)
            continue;
        Vector before = face->m_pVertices[0];
        ScaleVertices(face, centre, factors, centre);
        if (EditorOptions.m_bTextureLock)
            face->KeepTextureOnTransform(factors, before);
        if (CanCalcPlane(face))
            face->CalcPlane();
        face->UpdateTexCoords();
    }
    CalcBounds();
    BuildHandles();
}

void QTE_BrushObject::Mirror(int flags, const Vector& pivot, const int* axes)
{
    QTE_SelectableObject::Mirror(flags, pivot, axes);
    for (QTE_MapFace* face : m_Faces)
    {
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            Vector d = face->m_pVertices[i] - pivot;
            if (flags & 1)
                d[axes[0]] = -d[axes[0]];
            if (flags & 2)
                d[axes[1]] = -d[axes[1]];
            face->m_pVertices[i] = pivot + d;
        }
        // Reversed so that the polygon keeps facing outward; each vertex keeps its texture
        // coordinates.
        std::reverse(face->m_pVertices, face->m_pVertices + face->m_iVertexCount);
        std::reverse(face->m_pTexCoords, face->m_pTexCoords + face->m_iVertexCount);
        std::reverse(face->m_pAxisProjections, face->m_pAxisProjections + face->m_iVertexCount);
        FollowPolygon(face);
    }
    CalcBounds();
    BuildHandles();
    // Relinked with the final bounds, so the tree lists the brush where it now is.
    if (m_pDocument && m_pDocument->m_pCullTree)
        QTE_CullTreeNode::RelinkObject(m_pDocument->m_pCullTree, this);
}

void QTE_BrushObject::BeginTransform()
{
    // A record begun and never pushed is dropped.
    delete m_pPendingTransform;
    m_pPendingTransform = new QTE_BrushTransformAction;
    m_pPendingTransform->CaptureBefore(this);
}

void QTE_BrushObject::EndTransform()
{
    if (!m_pPendingTransform)
        return;
    std::unique_ptr<QTE_BrushTransformAction> action(std::exchange(m_pPendingTransform, nullptr));
    if (!m_pDocument)
        return;
    action->CaptureAfter(this);
    // A press on a handle let go where it was moved nothing: no step to undo.
    if (action->ChangesMap())
        m_pDocument->m_pHistory->PushAction(action.release());
}

void QTE_BrushObject::RecordDelete()
{
    if (!m_pDocument)
        return;
    auto* action = new QTE_BrushDeleteAction;
    action->Capture(this);
    m_pDocument->m_pHistory->PushAction(action);
}
