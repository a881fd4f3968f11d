/*
 * Builds a six-faced terrain brush from the box gizmo and keeps its bounds. It refits all face
 * points when the gizmo box changes and records undo steps for transforms and deletes. It also
 * draws its faces in each render mode and for picking. The brush owns its faces and any pending
 * transform record. BeginTransform must come before EndTransform for a transform to reach the
 * history.
 */
#include "document/TerrainBrush.h"

#include "engine/GLEntryPoints.h"

#include "core/BBox.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/HistoryTracker.h"
#include "document/TerrainDeleteAction.h"
#include "document/TerrainFace.h"
#include "document/TerrainTransformAction.h"

#include <memory>
#include <utility>

namespace
{
// Start of a bounds accumulation: every point lies inside after the first.
constexpr float BOUNDS_START = 9999999.0f;

// Widens the box just enough to take in the point.
void Grow(BBox& box, const Vector& point)
{
    QTE_VecMin(point, box.mins);
    QTE_VecMax(point, box.maxs);
}

// Mins start far above and maxs far below any map point, so the first Grow sets both to that
// point.
BBox EmptyBounds()
{
    return {3, Vector(BOUNDS_START, BOUNDS_START, BOUNDS_START),
            Vector(-BOUNDS_START, -BOUNDS_START, -BOUNDS_START)};
}

void Color(const Vector& c)
{
    glColor3f(c.x, c.y, c.z);
}
} // namespace

QTE_TerrainBrush::QTE_TerrainBrush() = default;

// Null faces of an incomplete loaded brush are fine here, as delete of null does nothing.
QTE_TerrainBrush::~QTE_TerrainBrush()
{
    delete m_pPendingTransform;
    for (QTE_TerrainFace* face : m_pFaces)
        delete face;
}

QTE_TerrainBrush* QTE_TerrainBrush::CreateFromGizmo(QTE_BoxGizmo* gizmo, QTE_DocTexture* texture)
{
    auto* brush = new QTE_TerrainBrush;
    const Vector& m = gizmo->m_vMins;
    const Vector& M = gizmo->m_vMaxs;
    brush->m_Bounds = {3, m, M};
    brush->m_pDocument = gizmo->m_pDocument;

    // One row per face, in m_pFaces order: top at max z, bottom at min z, then x min, x max, y
    // max, y min.
    const Vector corners[FACE_COUNT][4] = {
        {Vector(m.x, M.y, M.z), Vector(M.x, M.y, M.z), Vector(M.x, m.y, M.z), Vector(m.x, m.y, M.z)},
        {Vector(m.x, m.y, m.z), Vector(M.x, m.y, m.z), Vector(M.x, M.y, m.z), Vector(m.x, M.y, m.z)},
        {Vector(m.x, M.y, M.z), Vector(m.x, m.y, M.z), Vector(m.x, m.y, m.z), Vector(m.x, M.y, m.z)},
        {Vector(M.x, M.y, m.z), Vector(M.x, m.y, m.z), Vector(M.x, m.y, M.z), Vector(M.x, M.y, M.z)},
        {Vector(M.x, M.y, M.z), Vector(m.x, M.y, M.z), Vector(m.x, M.y, m.z), Vector(M.x, M.y, m.z)},
        {Vector(M.x, m.y, m.z), Vector(m.x, m.y, m.z), Vector(m.x, m.y, M.z), Vector(M.x, m.y, M.z)}};
    for (int i = 0; i < FACE_COUNT; ++i)
    {
        auto* face = new QTE_TerrainFace(brush);
        brush->m_pFaces[i] = face;
        face->SetCorners(corners[i], true);
        // A new face faces upward until its plane is computed, so only the top takes the grid.
        if (i == 0)
            face->SetResolution(QTE_GetEditorWindowServices()->TerrainResolution());
    }
    // Runs after all six faces exist; each face gets its document and texture before its plane is
    // computed.
    for (QTE_TerrainFace* face : brush->m_pFaces)
    {
        face->m_pDocument = gizmo->m_pDocument;
        face->m_pTexture = texture;
        face->UpdatePlane();
    }
    return brush;
}

void QTE_TerrainBrush::RecalcBounds()
{
    m_Bounds = EmptyBounds();
    // Dereferences every face, so all six must be present.
    for (QTE_TerrainFace* face : m_pFaces)
    {
        for (const Vector& corner : face->m_vCorners)
            Grow(m_Bounds, corner);
        for (const Vector& vertex : face->m_GridVertices)
            Grow(m_Bounds, vertex);
    }
    m_Bounds.dims = 3;
}

bool QTE_TerrainBrush::IsComplete() const
{
    // A missing face counts as incomplete, as does any face that is not consistent.
    for (const QTE_TerrainFace* face : m_pFaces)
        if (!face || !face->IsConsistent())
            return false;
    return true;
}

void QTE_TerrainBrush::FitToBox(QTE_BoxGizmo* gizmo, const BBox& oldBox)
{
    const Vector newCentre = gizmo->m_vMins + (gizmo->m_vMaxs - gizmo->m_vMins) * 0.5f;
    const Vector oldCentre = oldBox.mins + (oldBox.maxs - oldBox.mins) * 0.5f;
    // The vector division gives 0 where the previous extent is 0.
    const Vector scale = (gizmo->m_vMaxs - gizmo->m_vMins) / (oldBox.maxs - oldBox.mins);
    // Each point is moved relative to the old centre, scaled per axis, and set around the new
    // centre. Example: old x 0 to 10, new x 0 to 20: old centre 5, scale 2, new centre 10, so x =
    // 10 maps to (10 − 5) × 2 + 10 = 20.
    auto map = [&](const Vector& p) { return (p - oldCentre) * scale + newCentre; };

    BBox bounds = EmptyBounds();
    for (QTE_TerrainFace* face : m_pFaces)
    {
        for (Vector& corner : face->m_vCorners)
        {
            corner = map(corner);
            Grow(bounds, corner);
        }
        for (Vector& vertex : face->m_GridVertices)
            vertex = map(vertex);
        face->UpdatePlane();
    }
    // The new bounds come from the corners only; the grid vertices are moved but not grown into
    // them.
    m_Bounds = bounds;
}

void QTE_TerrainBrush::BeginTransform()
{
    // A record begun and never pushed is dropped.
    delete m_pPendingTransform;
    m_pPendingTransform = new QTE_TerrainTransformAction;
    // The current shape becomes the before state.
    m_pPendingTransform->CaptureBefore(this);
}

void QTE_TerrainBrush::EndTransform()
{
    if (!m_pPendingTransform)
        return;
    // Taking ownership first clears the pending slot on every path; a record that is not pushed is
    // freed when the function returns.
    std::unique_ptr<QTE_TerrainTransformAction> action(std::exchange(m_pPendingTransform, nullptr));
    if (!m_pDocument)
        return;
    action->CaptureAfter(this);
    // A press on a handle let go where it was moved nothing: no step to undo.
    if (action->ChangesMap())
        m_pDocument->m_pHistory->PushAction(action.release());
}

void QTE_TerrainBrush::RecordDelete()
{
    // Without a document nothing is recorded.
    if (!m_pDocument)
        return;
    auto* action = new QTE_TerrainDeleteAction;
    action->Capture(this);
    m_pDocument->m_pHistory->PushAction(action);
}

void QTE_TerrainBrush::DrawTextured()
{
    // DrawTextured sets the brush colour but leaves the texture state to the faces; the wireframe
    // and flat modes turn texturing off first.
    Color(m_vColor);
    for (QTE_TerrainFace* face : m_pFaces)
        face->DrawTextured();
}

void QTE_TerrainBrush::DrawWireframe()
{
    glDisable(GL_TEXTURE_2D);
    Color(m_vColor);
    for (QTE_TerrainFace* face : m_pFaces)
        face->DrawWireframe();
}

void QTE_TerrainBrush::DrawFlat()
{
    glDisable(GL_TEXTURE_2D);
    Color(m_vColor);
    for (QTE_TerrainFace* face : m_pFaces)
        face->DrawFlat();
}

void QTE_TerrainBrush::DrawShape()
{
    // No colour is set here, so the pick colour set before the call stays in force.
    for (QTE_TerrainFace* face : m_pFaces)
        face->DrawShape();
}

void QTE_TerrainBrush::DrawPart(int i)
{
    // Out-of-range indices draw nothing. The part pick colours face i with 16 × (i + 1), so face 2
    // reads back 48, and 48 >> 4 − 1 gives 2.
    if (i >= 0 && i < FACE_COUNT)
        m_pFaces[i]->DrawShape();
}
