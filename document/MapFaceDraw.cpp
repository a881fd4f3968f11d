// The drawing slots of map faces; they draw in the current viewport's GL context.
#include "engine/GLEntryPoints.h"

#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/DrawingUtilities.h"
#include "document/GameConfig.h"
#include "document/MapFace.h"
#include "document/ViewServices.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderProgram.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <algorithm>
#include <cmath>

namespace
{
// Texture flags of translucent textures, with the alpha each gets.
constexpr uint32_t TEXTURE_FLAG_ALPHA_60 = 0x2;
constexpr uint32_t TEXTURE_FLAG_ALPHA_40 = 0x4;
constexpr uint32_t TEXTURE_FLAG_ALPHA_28 = 0x8;
// Each line DrawAxes draws is this many times the normal or axis vector, so its drawn length
// follows that vector's length.
constexpr float AXIS_LINE_LENGTH = 32.0f;
// The texture grid floats this far off the face, the axes start this far off it.
constexpr float GRID_OFFSET = 0.2f;
constexpr float AXES_OFFSET = 0.5f;
// The grid draws at most this many lines each way, however small the texture's scale.
constexpr int MAX_GRID_LINES = 1024;
// Half the arm of the centre cross in pixels.
constexpr float CENTRE_CROSS_PIXELS = 5.0f;

// Emits the two endpoints of one segment, so it belongs between glBegin(GL_LINES) and glEnd, as
// every caller here places it.
void Line(const Vector& a, const Vector& b)
{
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
}

// ⌊span⌋ / half as whole numbers, 0 for a texture narrower than 2 texels, at most MAX_GRID_LINES.
int GridLineCount(float span, int32_t half)
{
    // A half of 0 or less (a texture under 2 texels) and a NaN or infinite span give no lines.
    // Example: span 300.7, half 64 gives floor 300 / 64 = 4.69, truncated to 4.
    if (half <= 0 || !std::isfinite(span))
        return 0;
    double lines = std::floor(static_cast<double>(span)) / half;
    // Clamping in double before the int cast keeps a huge span from overflowing the conversion.
    return static_cast<int>(std::clamp(std::trunc(lines), 0.0, static_cast<double>(MAX_GRID_LINES)));
}
} // namespace

bool QTE_MapFace::IsMasked() const
{
    // The mask option gates both cases: the face selected itself, or through its owning brush; an
    // ownerless undo copy counts only its own selection.
    return (m_bSelected || (m_pOwner && m_pOwner->m_bSelected)) && EditorOptions.g_bShowSelectionMask;
}

float QTE_FaceShade(const Vector& normal)
{
    // Example: normal (0, 0, 1) gives 0.7 + 0.5 = 1.2; (0, 0, −1) clamps to 0 and gives 0.5; (1,
    // 0, 0) gives 1.5.
    return std::clamp(normal.Dot(Vector(1, 1, 0.7f)), 0.0f, 1.0f) + 0.5f;
}

void QTE_MapFace::DrawPolygon()
{
    // Render method 1 hands the vertex and texture-coordinate arrays to GL for one draw; any other
    // value sends each vertex in immediate mode. Both read m_iVertexCount entries from each array.
    if (EditorOptions.m_iRenderMethod == 1)
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_pVertices);
        glTexCoordPointer(2, GL_FLOAT, 0, m_pTexCoords);
        glDrawArrays(GL_POLYGON, 0, m_iVertexCount);
        // The client states are switched off again, so later draws that use no arrays don't read
        // through these pointers.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        return;
    }
    glBegin(GL_POLYGON);
    for (int i = 0; i < m_iVertexCount; ++i)
    {
        // The texture coordinate goes first, because glVertex3f takes whatever coordinate is
        // current.
        glTexCoord2f(m_pTexCoords[i].x, m_pTexCoords[i].y);
        glVertex3f(m_pVertices[i].x, m_pVertices[i].y, m_pVertices[i].z);
    }
    glEnd();
}

void QTE_MapFace::SetBlendColor()
{
    // Bound before anything else, so the polygon drawn after this call uses this texture.
    m_pTexture->Bind();
    uint32_t flags = m_pTexture->m_pTexture->flags;
    bool ownerShowsHandles = m_pOwner && m_pOwner->Classify() == SO_BRUSH &&
                             static_cast<QTE_BrushObject*>(m_pOwner)->ShowsHandles();
    // Alpha 0 means opaque. The bits are tested in order, so a texture with several takes the
    // first. A face with none of the bits still gets 0.28 when its owner is a brush showing its
    // handles.
    float alpha = 0.0f;
    if (flags & TEXTURE_FLAG_ALPHA_60)
        alpha = 0.6f;
    else if (flags & TEXTURE_FLAG_ALPHA_40)
        alpha = 0.4f;
    else if ((flags & TEXTURE_FLAG_ALPHA_28) || ownerShowsHandles)
        alpha = 0.28f;

    if (alpha != 0.0f)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
    {
        glDisable(GL_BLEND);
    }
    // A masked face is tinted red, its red the face's shade, keeping any translucent alpha. An
    // unmasked opaque face keeps the colour its caller set.
    if (IsMasked())
        glColor4f(QTE_FaceShade(m_Plane.normal), 0.0f, 0.0f, alpha != 0.0f ? alpha : 1.0f);
    else if (alpha != 0.0f)
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
}

void QTE_MapFace::DrawOutline()
{
    // Texturing is switched off so the loop draws plain white; DrawTextured switches it back on
    // for a masked face.
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_pVertices);
    glDrawArrays(GL_LINE_LOOP, 0, m_iVertexCount);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void QTE_MapFace::DrawAxes()
{
    // The start is lifted half a unit along the normal off the centre. From there the normal draws
    // magenta, U yellow and V green.
    Vector p = m_vCentre + m_Plane.normal * AXES_OFFSET;
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 1.0f);
    Line(p, p + m_Plane.normal * AXIS_LINE_LENGTH);
    glColor3f(1.0f, 1.0f, 0.0f);
    Line(p, p + m_TexInfo.uAxis * AXIS_LINE_LENGTH);
    glColor3f(0.0f, 1.0f, 0.0f);
    Line(p, p + m_TexInfo.vAxis * AXIS_LINE_LENGTH);
    glEnd();
    // Restores the default width for the line drawing that follows.
    glLineWidth(1.0f);
}

void QTE_MapFace::DrawTextureGrid()
{
    // Blend and texturing are off so the lines draw opaque in flat colour; texturing comes back on
    // at the end, blending does not.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);

    Vector points[6];
    GetExtremePoints(points);
    float mins[2], maxs[2];
    TextureBounds(points, mins, maxs);
    int32_t width = m_pTexture->Width();
    int32_t height = m_pTexture->Height();
    // The line counts come from each span divided by half the texture size, while the loops below
    // space the lines a whole texture apart.
    int nV = GridLineCount(maxs[1] - mins[1], height / 2);
    int nU = GridLineCount(maxs[0] - mins[0], width / 2);

    const QTE_Document* document = m_pOwner ? m_pOwner->m_pDocument : nullptr;
    const qte_game_cfg_s* config = document ? document->m_pGameConfig : nullptr;
    // The grid size is each line's half-length across the other axis; with no document or
    // configuration it is 0 and every line has zero length.
    float size = config ? static_cast<float>(config->m_iGridSize) : 0.0f;
    const Vector& u = m_TexInfo.uAxis;
    const Vector& v = m_TexInfo.vAxis;
    Vector lift = m_Plane.normal * GRID_OFFSET;
    float uScale = ScaleOrDefault(m_TexInfo.uScale);
    float vScale = ScaleOrDefault(m_TexInfo.vScale);

    // The lines run past the face; the caller's stencil test keeps them on it.
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 1.0f);
    for (int i = 0; i < nV; ++i)
    {
        // Line i sits at texel row height·(i − nV/2), so the rows centre on 0. Example: nV 5,
        // height 64 gives −128, −64, 0, 64, 128. Taking off vShift and multiplying by the scale
        // turns a row into an offset along vAxis from the centre.
        float e = static_cast<float>(height * (i - nV / 2));
        float f = (e - m_TexInfo.vShift) * vScale;
        Line(m_vCentre + u * size + v * f + lift, m_vCentre - u * size + v * f + lift);
    }
    glColor3f(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < nU; ++i)
    {
        float e = static_cast<float>(width * (i - nU / 2));
        float g = (e - m_TexInfo.uShift) * uScale;
        Line(m_vCentre + v * size + u * g + lift, m_vCentre - v * size + u * g + lift);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void QTE_MapFace::DrawTextured()
{
    // With the grid on, the polygon writes 1 to the stencil wherever it draws. The grid drawn
    // afterwards is then kept to the face's pixels. Clearing per face stops an earlier face's
    // marks from letting lines through.
    bool grid = EditorOptions.GridOptions.m_bShowOnBrushes;
    if (grid)
    {
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, ~0u);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    float shade = QTE_FaceShade(m_Plane.normal);
    glColor3f(shade, shade, shade);
    bool masked = IsMasked();
    if (masked)
    {
        DrawOutline();
        if (m_bSelected)
            DrawAxes();
        glColor3f(0.0f, shade * 0.4f, 0.0f);
        glEnable(GL_TEXTURE_2D);
    }
    if (m_pTexture)
        SetBlendColor();

    // The negative-image shader is used only for a face selected itself, not through its brush,
    // with the option on and light preview available.
    CShaderProgram* negative = m_bSelected && masked && EditorOptions.m_bUseNegativeAsSelectionMask &&
                                       QTE_GetViewServices()->LightPreviewAvailable()
                                   ? g_SelectionNegativeProgram
                                   : nullptr;
    if (negative)
        negative->Bind();
    DrawPolygon();
    if (negative)
        negative->Unbind();

    if (grid)
    {
        // Second pass: draws only where the stencil holds 1 and leaves the stencil unchanged.
        glStencilFunc(GL_EQUAL, 1, ~0u);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        DrawTextureGrid();
        glDisable(GL_STENCIL_TEST);
    }
}

void QTE_MapFace::DrawFlat()
{
    DrawOutline();
    // Maps each normal component from −1..1 to 0..1; example: normal (0, 0, 1) gives (0.5, 0.5,
    // 1).
    glColor3f((m_Plane.normal.x + 1.0f) / 2, (m_Plane.normal.y + 1.0f) / 2, (m_Plane.normal.z + 1.0f) / 2);
    if (IsMasked())
    {
        if (m_bSelected)
            DrawAxes();
        glColor3f(0.0f, QTE_FaceShade(m_Plane.normal) * 0.4f, 0.0f);
    }
    // Texture coordinates play no part here: method 1 draws from the vertex array, any other goes
    // through DrawShape vertex by vertex.
    if (EditorOptions.m_iRenderMethod == 1)
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_pVertices);
        glDrawArrays(GL_POLYGON, 0, m_iVertexCount);
        glDisableClientState(GL_VERTEX_ARRAY);
        return;
    }
    DrawShape();
}

void QTE_MapFace::DrawWireframe()
{
    glPointSize(4.0f);
    glDisable(GL_TEXTURE_2D);
    // Masked faces draw dark green, others the owner's colour, or the face's own for an ownerless
    // copy.
    const Vector& colour = IsMasked() ? Vector(0.0f, 0.4f, 0.0f) : (m_pOwner ? m_pOwner->m_vColor : m_vColor);
    glColor3f(colour.x, colour.y, colour.z);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_pVertices);
    glTexCoordPointer(2, GL_FLOAT, 0, m_pTexCoords);
    glDrawArrays(GL_LINE_LOOP, 0, m_iVertexCount);

    const QTE_ViewServices* views = QTE_GetViewServices();
    // The vertex points use the 2D views' contrast colour, and draw only while vertex display is
    // on.
    Vector contrast = views->ContrastColor2D();
    glColor3f(contrast.x, contrast.y, contrast.z);
    if (EditorOptions.m_bShowWMVerts)
        glDrawArrays(GL_POINTS, 0, m_iVertexCount);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    const QTE_Document* document = m_pOwner ? m_pOwner->m_pDocument : nullptr;
    float zoom;
    int axisX, axisY;
    // The cross needs its option on, an owning document, and a 2D view for that document's current
    // viewport with non-zero zoom. Dividing by zoom turns pixels into world units: zoom 2 gives
    // arms of 2.5 units.
    if (!EditorOptions.m_bShowWMCenters || !document ||
        !views->Get2DView(document->m_pCurrentViewport, zoom, axisX, axisY) || zoom == 0.0f)
        return;
    // A cross on the screen's diagonals through the centre of the owner's box.
    const std::array<Vector, 4> cross =
        BuildCentreCross(m_pOwner->BoundsCentre(), CENTRE_CROSS_PIXELS / zoom, axisX, axisY);
    glBegin(GL_LINES);
    Line(cross[0], cross[1]);
    Line(cross[2], cross[3]);
    glEnd();
}

void QTE_MapFace::DrawShape()
{
    glBegin(GL_POLYGON);
    for (int i = 0; i < m_iVertexCount; ++i)
        glVertex3f(m_pVertices[i].x, m_pVertices[i].y, m_pVertices[i].z);
    glEnd();
}
