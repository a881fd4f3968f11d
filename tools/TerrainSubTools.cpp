/*
 * Raise/lower and vertex-lock sub-tools on the face the terrain editor window edits. In each
 * application, Apply finds the point under the cursor and moves the texture projector there:
 * grid-snapped in a 2D view, a hit of the cursor ray on the face's plane in 3D. Raise/lower then
 * shifts the free grid vertices along the face normal by a falloff-weighted step, and vertex lock
 * recolours the vertices inside the falloff. The held button sets the direction both read; at
 * direction 0, Apply only requests the redraw.
 */
#include "tools/TerrainSubTools.h"

#include "core/Plane.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "document/EditorWindowServices.h"
#include "document/GameConfig.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tools/ToolTerrain.h"
#include "views/Viewport.h"

#include <algorithm>

namespace
{
enum
{
    BUTTON_LEFT = 0,
    BUTTON_RIGHT = 2
};

// A held button moves a vertex at the point this far per application at power 32.
constexpr float RAISE_STEP = 2.0f;
// The power track bar's position times this is the factor on the step.
constexpr float POWER_SCALE = 4.0f / 128.0f;

// Z is ignored, which matches the point that PointUnderCursor returns with Z set to 0.
float DistanceSquaredXY(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace

QTE_TerrainFace* QTE_EditedTerrainFaceOf(const QTE_Document& document)
{
    QTE_TerrainFace* face = QTE_GetEditorWindowServices()->TerrainEditedFace();
    return face && face->m_pOwner && face->m_pOwner->m_pDocument == &document ? face : nullptr;
}

float QTE_TerrainFalloff(float distanceSquared, float radius)
{
    // Reach is R², so the falloff reaches zero at distance R², not R: radius 4 gives 1 − d²/256,
    // so 0.5 at d² = 128 and 0 from distance 16.
    const float reach = radius * radius;
    return std::max(0.0f, 1.0f - distanceSquared / (reach * reach));
}

void QTE_RaiseLowerGrid(QTE_TerrainFace& face, const Vector& point, const Vector& step, float radius,
                        float power)
{
    // Only indices that both arrays hold are visited; grid vertices beyond a shorter lock array
    // stay where they are.
    const uint32_t count = std::min(face.m_GridVertices.count, face.m_LockColors.count);
    bool moved = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (face.m_LockColors[i].x == 1.0f)
            continue;
        Vector& vertex = face.m_GridVertices[i];
        const Vector before = vertex;
        const float falloff = QTE_TerrainFalloff(DistanceSquaredXY(vertex, point), radius);
        // Normal (0,0,1), direction 1: step (0,0,2); power 32 × 4/128 = 1 and falloff 0.5 lift the
        // vertex by 1 unit.
        vertex = vertex + step * (falloff * power);
        moved = moved || vertex != before;
    }
    // The modified mark follows only a real change, so a press where every vertex is locked or out
    // of reach leaves the document's state as it was.
    if (moved && face.m_pOwner && face.m_pOwner->m_pDocument)
        face.m_pOwner->m_pDocument->MarkModified();
}

void QTE_TerrainToolSubTool::PressDirection(int button)
{
    if (button == BUTTON_LEFT)
        m_iDirection = 1;
    else if (button == BUTTON_RIGHT)
        m_iDirection = -1;
}

bool QTE_TerrainToolSubTool::PointUnderCursor(QTE_Document& document, QTE_TerrainFace*& face,
                                              Vector& point) const
{
    face = QTE_EditedTerrainFaceOf(document);
    auto* under =
        document.m_pWindow ? dynamic_cast<QTE_Viewport*>(document.m_pWindow->ViewportUnderCursor()) : nullptr;
    if (!face || !under)
        return false;
    QTE_TextureProjector& projector = m_pOwner->Projector();
    // In 2D the snapped cursor sets the projector on the view's two axes, while its depth axis
    // takes the game config's grid size, or 0 without a config.
    if (under->Is2DView())
    {
        under->GetCursorWorldPos(point);
        under->SnapToGrid(point);
        projector.m_vPosition[under->m_iAxisX] = point[under->m_iAxisX];
        projector.m_vPosition[under->m_iAxisY] = point[under->m_iAxisY];
        projector.m_vPosition[under->m_iAxisDepth] =
            document.m_pGameConfig ? static_cast<float>(document.m_pGameConfig->m_iGridSize) : 0.0f;
    }
    else
    {
        // The face keeps n · p = d; the intersection reads n · p + d = 0.
        const Plane plane{face->m_vNormal, -face->m_fDistance};
        const Vector& origin = document.m_vCursorRayOrigin;
        const Vector& direction = document.m_vCursorRayDirection;
        const float t = QTE_RayPlaneIntersect(plane, origin, direction);
        if (t < 0.0f)
            return false;
        point = origin + direction * t;
        projector.m_vPosition = point;
    }
    // Cleared after the projector is set, so only the returned point is flattened for the XY
    // distance tests; the projector keeps the full hit.
    point.z = 0.0f;
    return true;
}

void QTE_RaiseLowerSubTool::Apply(QTE_Document& document)
{
    if (QTE_Viewport* viewport = m_pOwner->GetViewport())
        viewport->RequestRedraw();
    QTE_TerrainFace* face;
    Vector point;
    if (!PointUnderCursor(document, face, point) || m_iDirection == 0)
        return;
    const Vector step = face->m_vNormal * (static_cast<float>(m_iDirection) * RAISE_STEP);
    QTE_EditorWindowServices* windows = QTE_GetEditorWindowServices();
    QTE_RaiseLowerGrid(*face, point, step, static_cast<float>(windows->TerrainRadius()),
                       static_cast<float>(windows->TerrainPower()) * POWER_SCALE);
    face->UpdateNormals();
}

void QTE_VertexLockSubTool::Apply(QTE_Document& document)
{
    document.RequestRedraw();
    QTE_TerrainFace* face;
    Vector point;
    if (!PointUnderCursor(document, face, point) || m_iDirection == 0)
        return;
    const float radius = static_cast<float>(QTE_GetEditorWindowServices()->TerrainRadius());
    // Every vertex with positive falloff takes the mark whatever its current colour, and unlike
    // raise/lower this does not mark the document modified.
    const Vector mark = m_iDirection > 0 ? TerrainFreeColor() : TerrainLockedColor();
    const uint32_t count = std::min(face->m_GridVertices.count, face->m_LockColors.count);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (QTE_TerrainFalloff(DistanceSquaredXY(face->m_GridVertices[i], point), radius) > 0.0f)
            face->m_LockColors[i] = mark;
    }
}
