/*
 * Implements one side of a terrain brush: four corners with a plane and, for an upward-facing
 * side, an optional regular grid of vertices with a lock colour and a texture coordinate per
 * vertex, plus a triangle index list. SetResolution lays the grid out flat between the corners and
 * fills those lists in the same row-by-row order; IsConsistent checks that their sizes and indices
 * agree. Each Draw method branches on HasGrid between a plain quad and the indexed grid drawn from
 * fixed-function GL client arrays that point straight into the face's lists. The helpers change GL
 * state (texturing, culling, polygon mode, colour) and reset it on the way out, and the callers
 * rely on these resets.
 */
#include "document/TerrainFace.h"

#include "engine/GLEntryPoints.h"

#include "core/ActiveDocument.h"
#include "core/DocTexture.h"
#include "core/Plane.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/EditorWindowServices.h"
#include "document/TerrainBrush.h"

#include <algorithm>
#include <cmath>

namespace
{
// A side whose normal's z is below this is not facing upward and carries no grid.
constexpr float UPWARD_Z = 0.9f;
// The texture repeats this many times across a grid face in each direction.
constexpr float TEXTURE_REPEATS = 16.0f;
// The grid overlay floats above the surface so that it is not hidden by it.
constexpr float OVERLAY_LIFT = 0.5f;
// Point sizes in pixels: lock marks on grid vertices, and corner dots in the gridless wireframe.
constexpr float LOCK_MARK_SIZE = 10.0f;
constexpr float CORNER_POINT_SIZE = 4.0f;
// Used for a gridless face when it or its owning brush is selected.
const Vector HIGHLIGHT_COLOR(0.0f, 0.5f, 0.0f);

void Color(const Vector& c)
{
    glColor3f(c.x, c.y, c.z);
}

void Vertex(const Vector& v)
{
    glVertex3f(v.x, v.y, v.z);
}

// The four sides of the quadrilateral as GL_LINES vertex pairs.
void Edges(const Vector corners[4])
{
    // At i = 3 the pair is corner 3 and corner 0, which closes the loop.
    for (int i = 0; i < 4; ++i)
    {
        Vertex(corners[i]);
        Vertex(corners[(i + 1) % 4]);
    }
}

bool LockMarksShown()
{
    // Lock marks are drawn only while the terrain editor is visible and its vertex-lock sub-tool
    // is active.
    QTE_EditorWindowServices* windows = QTE_GetEditorWindowServices();
    return windows->TerrainEditorVisible() &&
           windows->TerrainSubToolId() == QTE_EditorWindowServices::TERRAIN_SUBTOOL_VERTEX_LOCK;
}
} // namespace

QTE_TerrainFace::QTE_TerrainFace(QTE_TerrainBrush* owner) : m_pOwner(owner)
{
    // The grid stays empty, so HasGrid is false, until SetResolution builds one.
    m_GridVertices.reserve(4);
}

void QTE_TerrainFace::SetCorners(const Vector corners[4], bool inOrder)
{
    // Reversing the order flips the winding, and with it the direction of the normal that
    // UpdatePlane computes.
    for (int i = 0; i < 4; ++i)
        m_vCorners[i] = inOrder ? corners[i] : corners[3 - i];
}

void QTE_TerrainFace::UpdatePlane()
{
    for (int i = 0; i < 3; ++i)
        m_vPlanePoints[i] = m_vCorners[i];
    // Corner 1 is the shared vertex: the normal is (c0 − c1) × (c2 − c1).
    Vector normal = (m_vCorners[0] - m_vCorners[1]).Cross(m_vCorners[2] - m_vCorners[1]);
    float length = std::sqrt(normal.Dot(normal));
    // Degenerate corners leave a zero normal instead of dividing by zero.
    m_vNormal = length == 0.0f ? normal : normal / length;
    // The plane distance is measured along the normal from the origin to corner 1.
    m_fDistance = m_vCorners[1].Dot(m_vNormal);
}

bool QTE_TerrainFace::FacesUp() const
{
    // A z of at least 0.9 means the normal is within about 26° of straight up.
    return m_vNormal.z >= UPWARD_Z;
}

void QTE_TerrainFace::SetResolution(int r)
{
    // A side that does not face up is left untouched and the document is not marked modified.
    if (!FacesUp())
        return;
    // Beyond 255 cells the grid outgrows 16-bit indices; below 1 there is no cell to divide.
    r = std::clamp(r, TERRAIN_MIN_RESOLUTION, TERRAIN_MAX_RESOLUTION);
    // The resolution is stored before the r == 1 branch, so a grid removed this way still records
    // resolution 1.
    m_iResolution = r;
    // The grid is made anew: the heights of a map's terrain change.
    if (m_pOwner && m_pOwner->m_pDocument)
        m_pOwner->m_pDocument->MarkModified();
    if (r == 1)
    {
        // Only the vertex list is cleared here, which is enough to make HasGrid false; the lock
        // colours, texture coordinates and indices are left as they were.
        m_GridVertices.clear();
        return;
    }

    m_GridVertices.clear();
    m_LockColors.clear();
    // Grid point (i, j) is c0 + across·i/r + down·j/r, built only from corners 0, 1 and 3. For
    // example, with r = 2, point 4 at (1, 1) is c0 + across/2 + down/2.
    const Vector across = m_vCorners[1] - m_vCorners[0];
    const Vector down = m_vCorners[3] - m_vCorners[0];
    for (int j = 0; j <= r; ++j)
    {
        for (int i = 0; i <= r; ++i)
        {
            m_GridVertices.push_back(m_vCorners[0] + across * (static_cast<float>(i) / r) +
                                     down * (static_cast<float>(j) / r));
            // Lock colours are filled in step with the vertices, one free mark each, so index k in
            // both lists is the same vertex.
            m_LockColors.push_back(TerrainFreeColor());
        }
    }

    m_Indices.clear();
    for (int j = 0; j < r; ++j)
    {
        for (int i = 0; i < r; ++i)
        {
            // Cell (i, j) has a as its top-left vertex, b to its right, d below a and c diagonal
            // from a, and it becomes the triangles a-b-c and c-d-a. For example, with r = 2, cell
            // (1, 0) gives a = 1, b = 2, c = 5, d = 4. At r = 255 the largest index is 65535,
            // which still fits in unsigned short.
            const auto a = static_cast<unsigned short>((r + 1) * j + i);
            const auto b = static_cast<unsigned short>(a + 1);
            const auto c = static_cast<unsigned short>((r + 1) * (j + 1) + i + 1);
            const auto d = static_cast<unsigned short>((r + 1) * (j + 1) + i);
            for (unsigned short index : {a, b, c, c, d, a})
                m_Indices.push_back(index);
        }
    }

    // The new grid is flat, so the plane from the corners still matches it; BuildTexCoords reads
    // the resolution stored above.
    UpdatePlane();
    BuildTexCoords();
    // The redraw is requested of the active document, which is looked up here rather than through
    // the owner.
    if (QTE_Document* document = QTE_GetActiveDocument())
        document->RequestRedraw();
}

void QTE_TerrainFace::BuildTexCoords()
{
    m_TexCoords.clear();
    // For example, at resolution 4 the vertex at i = 1 gets u = 1/4 · 16 = 4, and the last vertex
    // in the row gets u = 16.
    const float r = static_cast<float>(m_iResolution);
    for (int j = 0; j <= m_iResolution; ++j)
        for (int i = 0; i <= m_iResolution; ++i)
            m_TexCoords.push_back(Vector2D(i / r * TEXTURE_REPEATS, j / r * TEXTURE_REPEATS));
}

bool QTE_TerrainFace::IsConsistent() const
{
    // A face without a grid passes whatever its other lists hold.
    if (!HasGrid())
        return true;
    if (m_iResolution < TERRAIN_MIN_RESOLUTION || m_iResolution > TERRAIN_MAX_RESOLUTION)
        return false;
    // The side is computed in uint32_t, so 256 × 256 = 65536 does not overflow.
    const uint32_t side = static_cast<uint32_t>(m_iResolution) + 1;
    const uint32_t vertices = side * side;
    if (m_GridVertices.count != vertices || m_LockColors.count != vertices || m_TexCoords.count != vertices)
        return false;
    if (m_Indices.count != 6u * m_iResolution * m_iResolution)
        return false;
    // Every index must address an existing vertex, because DrawGridTriangles and DrawFlat read
    // vertices through the indices without any check.
    return std::all_of(m_Indices.begin(), m_Indices.end(),
                       [vertices](unsigned short i) { return i < vertices; });
}

bool QTE_TerrainFace::IsHighlighted() const
{
    // A face counts as highlighted when it or its owning brush is selected.
    return m_bSelected || (m_pOwner && m_pOwner->m_bSelected);
}

Vector QTE_TerrainFace::BrushColor() const
{
    // The owner's colour takes precedence over the face's own colour.
    return m_pOwner ? m_pOwner->m_vColor : m_vColor;
}

void QTE_TerrainFace::DrawGridTriangles()
{
    // The caller must have set the vertex pointer first; all indices are drawn in a single call.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_Indices.count), GL_UNSIGNED_SHORT, m_Indices.data);
}

void QTE_TerrainFace::DrawGridOverlay()
{
    Color(Vector(1, 1, 1));
    // Culling is turned off so that lines on back-facing triangles also show.
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_GridVertices.data);
    glTexCoordPointer(2, GL_FLOAT, 0, m_TexCoords.data);
    // The overlay is drawn 0.5 units higher along z; the matching translate below puts the matrix
    // back.
    glTranslatef(0.0f, 0.0f, OVERLAY_LIFT);
    DrawGridTriangles();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The colour and fill mode are reset here, but culling and texturing are left off;
    // DrawTextured turns them back on after calling this.
    Color(BrushColor());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glTranslatef(0.0f, 0.0f, -OVERLAY_LIFT);
}

void QTE_TerrainFace::DrawLockMarks()
{
    if (!LockMarksShown())
        return;
    // Blending is turned off so that each mark shows its lock colour opaque.
    glDisable(GL_BLEND);
    glPointSize(LOCK_MARK_SIZE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_GridVertices.data);
    // The colour array is read per vertex, so it needs as many lock colours as there are grid
    // vertices.
    glColorPointer(3, GL_FLOAT, 0, m_LockColors.data);
    glTexCoordPointer(2, GL_FLOAT, 0, m_TexCoords.data);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(m_GridVertices.count));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    Color(Vector(1, 1, 1));
}

void QTE_TerrainFace::DrawQuad()
{
    glBegin(GL_QUADS);
    for (const Vector& corner : m_vCorners)
        Vertex(corner);
    glEnd();
}

void QTE_TerrainFace::DrawTextured()
{
    // A gridless face is tinted by highlight or brush colour and bound to its texture, or to
    // texture 0 when it has none.
    if (!HasGrid())
    {
        Color(IsHighlighted() ? HIGHLIGHT_COLOR : BrushColor());
        if (m_pTexture)
            m_pTexture->Bind();
        else
            glBindTexture(GL_TEXTURE_2D, 0);
        DrawQuad();
        return;
    }

    // For a highlighted grid, the overlay is drawn only while the terrain editor is visible;
    // culling and texturing are then enabled again because the overlay disables them.
    if (IsHighlighted())
    {
        if (QTE_GetEditorWindowServices()->TerrainEditorVisible())
            DrawGridOverlay();
        glEnable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
    }
    else
        Color(Vector(1, 1, 1));
    if (m_pTexture)
        m_pTexture->Bind();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_GridVertices.data);
    glTexCoordPointer(2, GL_FLOAT, 0, m_TexCoords.data);
    DrawGridTriangles();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The brush colour is restored before the lock marks, which set their own colours from the
    // colour array.
    Color(BrushColor());
    DrawLockMarks();
}

void QTE_TerrainFace::DrawWireframe()
{
    if (!HasGrid())
    {
        Color(IsHighlighted() ? HIGHLIGHT_COLOR : BrushColor());
        glBindTexture(GL_TEXTURE_2D, 0);
        glBegin(GL_LINES);
        Edges(m_vCorners);
        // Upright sides show their diagonals so that they read as walls in the 2D views.
        if (m_vNormal.z > -UPWARD_Z && m_vNormal.z < UPWARD_Z)
        {
            // The two diagonals are 0–2 and 1–3.
            Vertex(m_vCorners[0]);
            Vertex(m_vCorners[2]);
            Vertex(m_vCorners[1]);
            Vertex(m_vCorners[3]);
        }
        glEnd();
        // Corner dots are drawn white, 4 pixels wide, on top of the edges.
        Color(Vector(1, 1, 1));
        glPointSize(CORNER_POINT_SIZE);
        glBegin(GL_POINTS);
        for (const Vector& corner : m_vCorners)
            Vertex(corner);
        glEnd();
        // Texturing is left enabled on return, whatever its state was on entry.
        glEnable(GL_TEXTURE_2D);
        return;
    }

    // The grid triangles are drawn as outlines with culling off, then fill mode and culling are
    // restored.
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    Color(BrushColor());
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_GridVertices.data);
    DrawGridTriangles();
    glDisableClientState(GL_VERTEX_ARRAY);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_CULL_FACE);
    DrawLockMarks();
    glEnable(GL_TEXTURE_2D);
}

void QTE_TerrainFace::DrawFlat()
{
    // Flat shading draws without texture; every exit below turns texturing back on.
    glDisable(GL_TEXTURE_2D);
    if (!HasGrid())
    {
        Color(IsHighlighted() ? HIGHLIGHT_COLOR : BrushColor());
        DrawQuad();
        glEnable(GL_TEXTURE_2D);
        return;
    }

    // Each triangle is tinted by its own slope.
    glBegin(GL_TRIANGLES);
    // The k + 2 < count test stops before any incomplete trailing triple.
    for (uint32_t k = 0; k + 2 < m_Indices.count; k += 3)
    {
        const Vector& p = m_GridVertices[m_Indices[k]];
        const Vector& q = m_GridVertices[m_Indices[k + 1]];
        const Vector& r = m_GridVertices[m_Indices[k + 2]];
        // Each component of the normal is mapped from −1..1 to 0..1. For example, a normal of (0,
        // 0, 1) gives the colour (0.5, 0.5, 1).
        Color((NormalizeOrUp((q - p).Cross(q - r)) + Vector(1, 1, 1)) * 0.5f);
        Vertex(p);
        Vertex(q);
        Vertex(r);
    }
    glEnd();
    glEnable(GL_BLEND);
    // The white overlay is blended with the shaded triangles underneath rather than drawn over
    // them.
    glBlendFunc(GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_DST_COLOR);
    DrawGridOverlay();
    glDisable(GL_BLEND);
    DrawLockMarks();
    glEnable(GL_TEXTURE_2D);
}

void QTE_TerrainFace::DrawShape()
{
    // Only geometry is drawn here; colour and texture are whatever the caller has set.
    if (HasGrid())
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_GridVertices.data);
        DrawGridTriangles();
        glDisableClientState(GL_VERTEX_ARRAY);
        DrawLockMarks();
        return;
    }
    // The document comes from the owning brush when there is one, otherwise from the face itself.
    const QTE_Document* document = m_pOwner ? m_pOwner->m_pDocument : m_pDocument;
    // Only a wireframe viewport draws the gridless face as edges; a missing document or viewport
    // gives the filled quad.
    const bool wireframe =
        document && document->m_pCurrentViewport &&
        document->m_pCurrentViewport->RenderType() == QTE_DocumentViewport::RENDER_WIREFRAME;
    if (!wireframe)
    {
        DrawQuad();
        return;
    }
    glBegin(GL_LINES);
    Edges(m_vCorners);
    glEnd();
}
