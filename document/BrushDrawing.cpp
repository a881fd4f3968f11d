// The drawing slots of brushes; they draw in the current viewport's GL context.
#include "engine/GLEntryPoints.h"

#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/EditorWindowServices.h"
#include "document/MapFace.h"
#include "document/RenderQue.h"
#include "document/ViewServices.h"
#include "plugins/plugin_api/TextureRecords.h"

namespace
{
// Half the side of the pick square of select-by-handle, in pixels.
constexpr float PICK_SQUARE_PIXELS = 5.0f;
// Side in pixels of the points that stand for handles in a 2D view.
constexpr float HANDLE_POINT_SIZE = 10.0f;
// Line width in pixels of the outline that picks a brush in a 2D view when handle selection is
// off.
constexpr float OUTLINE_PICK_WIDTH = 10.0f;

// Gives 0 when there is no document or no current viewport, so callers can compare it against the
// render types without a null check.
int CurrentRenderType(const QTE_Document* document)
{
    return document && document->m_pCurrentViewport ? document->m_pCurrentViewport->RenderType() : 0;
}

// True for a 2D view, with its zoom and screen axes.
bool Current2DView(const QTE_Document* document, float& zoom, int& axisX, int& axisY)
{
    // Without a document this is false and the outputs keep whatever the caller put in them.
    return document && QTE_GetViewServices()->Get2DView(document->m_pCurrentViewport, zoom, axisX, axisY);
}

void Vertex(const Vector& v)
{
    glVertex3f(v.x, v.y, v.z);
}

// Where the vertex tool's scale window would put the vertex.
Vector ScalePreview(const qte_brush_handle_s& handle)
{
    // Worked example: pivot (0,0,0), position (2,4,0) and factor 1.5 give (3,6,0). A factor of 1
    // leaves the handle in place.
    return handle.m_vScalePivot + (handle.m_vPosition - handle.m_vScalePivot) * handle.m_fScaleFactor;
}
} // namespace

bool QTE_BrushObject::ShowsHandles() const
{
    const QTE_DocumentWindowLink* window = m_pDocument ? m_pDocument->m_pWindow : nullptr;
    // Handles show only on a selected brush, and only while the window's active tool is the vertex
    // tool.
    return m_bSelected && window && window->ActiveToolId() == QTE_DocumentWindowLink::TOOL_VERTEX;
}

void QTE_BrushObject::DrawTextured()
{
    // Computed once and used twice. While handles show, every face is queued, not just the
    // translucent ones.
    const bool showsHandles = ShowsHandles();
    if (showsHandles)
        DrawHandles();
    int renderType = CurrentRenderType(m_pDocument);
    for (QTE_MapFace* face : m_Faces)
    {
        // Reads the flags through the face's texture record, so each face must have one.
        uint32_t flags = face->m_pTexture->m_pTexture->flags;
        // Sky faces are not drawn in the effects render type.
        if (renderType == QTE_DocumentViewport::RENDER_EFFECTS && (flags & TEXTURE_FLAG_SKY))
            continue;
        // Queued faces go in at their centre, which BuildHandles sets. Without a document there is
        // no queue, so even translucent faces draw at once.
        if (m_pDocument && ((flags & TEXTURE_FLAGS_TRANSLUCENT) || showsHandles))
            m_pDocument->m_pRenderQue->Add(face, face->m_vCentre);
        else
            face->DrawTextured();
    }
}

void QTE_BrushObject::DrawWireframe()
{
    for (QTE_MapFace* face : m_Faces)
        face->DrawWireframe();
    if (ShowsHandles())
        DrawHandles();
}

void QTE_BrushObject::DrawFlat()
{
    for (QTE_MapFace* face : m_Faces)
        face->DrawFlat();
    if (ShowsHandles())
        DrawHandles();
}

void QTE_BrushObject::DrawLighted()
{
    // The light preview draws the faces itself, in its shadow and scene passes.
    QTE_ViewServices* views = QTE_GetViewServices();
    for (QTE_MapFace* face : m_Faces)
        views->AddPreviewGeometry(face->m_pTexture, face->m_pVertices, face->m_pTexCoords,
                                  face->m_iVertexCount);
}

void QTE_BrushObject::DrawShape()
{
    // These defaults stay in place when the view is not 2D: zoom 0 and axes 0 and 1.
    float zoom = 0.0f;
    int axisX = 0, axisY = 1;
    bool view2D = Current2DView(m_pDocument, zoom, axisX, axisY);
    if (!EditorOptions.m_bSelectByHandle)
    {
        // A 2D view picks the brush on its outline, a 3D view on its faces.
        if (view2D)
        {
            // Line mode and the wide line are undone below, so later drawing gets filled polygons
            // and width 1 again.
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glLineWidth(OUTLINE_PICK_WIDTH);
        }
        for (QTE_MapFace* face : m_Faces)
            face->DrawShape();
        if (view2D)
        {
            glLineWidth(1.0f);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        }
        return;
    }

    int renderType = CurrentRenderType(m_pDocument);
    bool squareOnly = renderType == QTE_DocumentViewport::RENDER_WIREFRAME ||
                      renderType == QTE_DocumentViewport::RENDER_COLLISION;
    // The whole faces are drawn in 3D views, in render types other than wireframe and collision,
    // and when the zoom is 0, which would divide by zero below.
    if (!squareOnly || !view2D || zoom == 0.0f)
    {
        for (QTE_MapFace* face : m_Faces)
            face->DrawShape();
        return;
    }
    // Only a small square around the centre of the bounds can be picked.
    Vector centre = BoundsCentre();
    // Worked example: at zoom 2 the arm is 2.5 world units, so the square is 10 pixels across on
    // screen whatever the zoom.
    float arm = PICK_SQUARE_PIXELS / zoom;
    Vector corners[4] = {centre, centre, centre, centre};
    corners[0][axisX] -= arm;
    corners[0][axisY] -= arm;
    corners[1][axisX] += arm;
    corners[1][axisY] -= arm;
    corners[2][axisX] += arm;
    corners[2][axisY] += arm;
    corners[3][axisX] -= arm;
    corners[3][axisY] += arm;
    // With culling off, the quad is drawn whichever way its corner order faces the camera.
    glDisable(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void QTE_BrushObject::DrawPart(int i)
{
    // An index outside the faces draws nothing.
    if (i >= 0 && static_cast<uint32_t>(i) < m_Faces.count)
        m_Faces[i]->DrawShape();
}

void QTE_BrushObject::DrawHandles()
{
    float zoom;
    int axisX, axisY;
    // In a 3D view the handles become pooled document objects, drawn as objects. In a 2D view they
    // are drawn below as plain GL points.
    if (!Current2DView(m_pDocument, zoom, axisX, axisY))
    {
        if (!m_pDocument)
            return;
        // The document's pools hold a fixed number of handles per frame; past them the rest of this
        // frame's handles are not drawn.
        auto place = [this](const MiniVector<qte_brush_handle_s>& handles, bool edges)
        {
            for (const qte_brush_handle_s& handle : handles)
            {
                QTE_SelectableObject* placed = edges ? m_pDocument->AllocETHandle(handle.m_vPosition)
                                                     : m_pDocument->AllocVTHandle(handle.m_vPosition);
                // This return leaves only the current list. Edge handles are still placed after
                // the vertex pool runs out.
                if (!placed)
                    return;
                placed->m_bVisible = true;
                placed->DrawTextured();
            }
        };
        place(m_VertexHandles, false);
        place(m_EdgeHandles, true);
        return;
    }

    // The texture is unbound so the points take only the flat colours set below. Vertex handles
    // are red when selected and white otherwise; edge handles are magenta when selected and yellow
    // otherwise.
    glBindTexture(GL_TEXTURE_2D, 0);
    glPointSize(HANDLE_POINT_SIZE);
    glBegin(GL_POINTS);
    for (const qte_brush_handle_s& handle : m_VertexHandles)
    {
        if (handle.m_bSelected)
            glColor3f(1.0f, 0.0f, 0.0f);
        else
            glColor3f(1.0f, 1.0f, 1.0f);
        Vertex(handle.m_vPosition);
    }
    for (const qte_brush_handle_s& handle : m_EdgeHandles)
    {
        if (handle.m_bSelected)
            glColor3f(1.0f, 0.0f, 1.0f);
        else
            glColor3f(1.0f, 1.0f, 0.0f);
        Vertex(handle.m_vPosition);
    }
    glEnd();

    glColor3f(1.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    for (const qte_brush_handle_s& handle : m_EdgeHandles)
    {
        // The edge indices are the vertex-handle indices that BuildHandles stored.
        Vertex(m_VertexHandles[handle.m_iFirstVertex].m_vPosition);
        Vertex(m_VertexHandles[handle.m_iSecondVertex].m_vPosition);
    }
    glEnd();

    // The green and blue preview appears only while the scale window is visible.
    if (!QTE_GetEditorWindowServices()->ScaleFormVisible())
        return;
    glBegin(GL_POINTS);
    glColor3f(0.0f, 1.0f, 0.0f);
    for (const qte_brush_handle_s& handle : m_EdgeHandles)
    {
        // An edge's preview is the midpoint of its two previewed ends.
        Vertex((ScalePreview(m_VertexHandles[handle.m_iFirstVertex]) +
                ScalePreview(m_VertexHandles[handle.m_iSecondVertex])) *
               0.5f);
    }
    glColor3f(0.0f, 0.0f, 1.0f);
    for (const qte_brush_handle_s& handle : m_VertexHandles)
        Vertex(ScalePreview(handle));
    glEnd();
    glBegin(GL_LINES);
    for (const qte_brush_handle_s& handle : m_EdgeHandles)
    {
        Vertex(ScalePreview(m_VertexHandles[handle.m_iFirstVertex]));
        Vertex(ScalePreview(m_VertexHandles[handle.m_iSecondVertex]));
    }
    glEnd();
}
