#include "brgui/BrGuiDraw.h"

#include "engine/GLEntryPoints.h"

#include <array>
#include <cmath>
#include <numbers>

bool BrGuiHitTest(const brgui_rect_s& rect, int32_t x, int32_t y)
{
    // 64-bit sums: a rectangle near the end of the int range has its far edge beyond it.
    return x >= rect.x && int64_t(x) <= int64_t(rect.x) + rect.width && y >= rect.y &&
           int64_t(y) <= int64_t(rect.y) + rect.height;
}

namespace
{
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
constexpr int32_t ROUNDED_CORNER_SEGMENTS = 32;

// The arc's points (cx - r sin t, cy + r cos t), from start to end in degrees, in the given number of
// steps; none for fewer than one segment.
template <typename OnPoint>
void ForEachArcPoint(int32_t cx, int32_t cy, float radius, int32_t segments, float startDegrees,
                     float endDegrees, OnPoint&& onPoint)
{
    if (segments < 1)
        return;
    const float start = startDegrees * DEGREES_TO_RADIANS;
    const float end = endDegrees * DEGREES_TO_RADIANS + 0.01f;
    const float step = (endDegrees - startDegrees) * DEGREES_TO_RADIANS / float(segments);
    // Counted steps: an empty or reversed range must not loop for ever.
    for (int32_t i = 0; i <= segments; ++i)
    {
        const float t = start + step * float(i);
        if (t > end)
            break;
        onPoint(float(cx) - radius * std::sin(t), float(cy) + radius * std::cos(t));
    }
}

// The rounded panel's triangles over its vertices, each vertex stored once: the driver shades a vertex
// once however many triangles share it (a corner fan's centre is in all of its 32).
class PanelMesh
{
public:
    // BrGuiDrawArc's fan as its triangles; the closing one back to the centre has no area and is left out.
    // The arcs take the texture coordinate given, as a fan drawn alone takes the current one.
    void AddArc(int32_t cx, int32_t cy, float radius, float startDegrees, float endDegrees,
                const float texCoord[2])
    {
        const GLushort centre = AddVertex(float(cx), float(cy), texCoord[0], texCoord[1]);
        bool first = true;
        ForEachArcPoint(cx, cy, radius, ROUNDED_CORNER_SEGMENTS, startDegrees, endDegrees,
                        [&](float x, float y)
                        {
                            const GLushort point = AddVertex(x, y, texCoord[0], texCoord[1]);
                            if (!first)
                                AddTriangle(centre, GLushort(point - 1), point);
                            first = false;
                        });
    }

    // BrGuiDrawTexturedQuad's quad as two triangles.
    void AddTexturedQuad(const brgui_rect_s& rect)
    {
        const auto right = float(rect.x + rect.width);
        const auto bottom = float(rect.y + rect.height);
        const auto x = float(rect.x);
        const auto y = float(rect.y);
        const GLushort first = AddVertex(x, bottom, 0.0f, 0.0f);
        AddVertex(x, y, 0.0f, 1.0f);
        AddVertex(right, y, 1.0f, 1.0f);
        AddVertex(right, bottom, 1.0f, 0.0f);
        // The split GL makes of a quad.
        for (const int corner : {0, 1, 2, 0, 2, 3})
            m_Indices[m_IndexCount++] = GLushort(first + corner);
    }

    void Draw() const
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, m_Positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, m_TexCoords.data());
        glDrawElements(GL_TRIANGLES, GLsizei(m_IndexCount), GL_UNSIGNED_SHORT, m_Indices.data());
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

private:
    static constexpr size_t ARC_VERTICES = ROUNDED_CORNER_SEGMENTS + 2;
    static constexpr size_t VERTICES = 4 * ARC_VERTICES + 3 * 4;
    static constexpr size_t INDICES = 4 * ROUNDED_CORNER_SEGMENTS * 3 + 3 * 6;

    GLushort AddVertex(float x, float y, float s, float t)
    {
        m_Positions[2 * m_VertexCount] = x;
        m_Positions[2 * m_VertexCount + 1] = y;
        m_TexCoords[2 * m_VertexCount] = s;
        m_TexCoords[2 * m_VertexCount + 1] = t;
        return GLushort(m_VertexCount++);
    }

    void AddTriangle(GLushort a, GLushort b, GLushort c)
    {
        m_Indices[m_IndexCount++] = a;
        m_Indices[m_IndexCount++] = b;
        m_Indices[m_IndexCount++] = c;
    }

    std::array<float, 2 * VERTICES> m_Positions;
    std::array<float, 2 * VERTICES> m_TexCoords;
    std::array<GLushort, INDICES> m_Indices;
    size_t m_VertexCount = 0;
    size_t m_IndexCount = 0;
};
} // namespace

void BrGuiDrawArc(int32_t cx, int32_t cy, float radius, int32_t segments, float startDegrees,
                  float endDegrees)
{
    if (segments < 1)
        return;
    glBegin(GL_TRIANGLE_FAN);
    glVertex2i(cx, cy);
    ForEachArcPoint(cx, cy, radius, segments, startDegrees, endDegrees,
                    [](float x, float y) { glVertex2f(x, y); });
    glVertex2i(cx, cy);
    glEnd();
}

void BrGuiDrawTexturedQuad(const brgui_rect_s& rect)
{
    const int32_t right = rect.x + rect.width;
    const int32_t bottom = rect.y + rect.height;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(rect.x, bottom);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(rect.x, rect.y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right, rect.y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right, bottom);
    glEnd();
}

void BrGuiDrawFrame(const brgui_rect_s& rect, const uint8_t colour[4], int32_t lineWidth)
{
    if (lineWidth != 0)
        glLineWidth(float(lineWidth));
    const int32_t e = lineWidth / 2;
    const int32_t right = rect.x + rect.width;
    const int32_t bottom = rect.y + rect.height;
    glColor4ubv(colour);
    glBegin(GL_LINES);
    glVertex2i(rect.x, rect.y);
    glVertex2i(right + e, rect.y);
    glVertex2i(rect.x, rect.y - e);
    glVertex2i(rect.x, bottom + e);
    glVertex2i(right, rect.y);
    glVertex2i(right, bottom);
    glVertex2i(rect.x, bottom);
    glVertex2i(right + e, bottom);
    glEnd();
    glLineWidth(1.0f);
}

void BrGuiDrawRoundedPanel(const brgui_rect_s& rect, int32_t radius)
{
    const int32_t r = radius;
    const int32_t right = rect.x + rect.width;
    const int32_t bottom = rect.y + rect.height;
    const auto rf = float(r);
    float texCoord[4] = {};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    // One draw for the whole panel: the corners' fans and the quads as triangles, the same triangles in
    // the same order, so a panel costs one draw rather than seven.
    PanelMesh mesh;
    mesh.AddArc(rect.x + r, rect.y + r, rf, 90.0f, 180.0f, texCoord);
    mesh.AddArc(right - r, rect.y + r, rf, -180.0f, -90.0f, texCoord);
    mesh.AddArc(right - r, bottom - r, rf, -90.0f, 0.0f, texCoord);
    mesh.AddArc(rect.x + r, bottom - r, rf, -360.0f, -270.0f, texCoord);
    mesh.AddTexturedQuad({rect.x + r, rect.y, rect.width - 2 * r, rect.height});
    mesh.AddTexturedQuad({rect.x, rect.y + r, r, rect.height - 2 * r});
    mesh.AddTexturedQuad({right - r, rect.y + r, r, rect.height - 2 * r});
    mesh.Draw();
    // GL leaves the current texture coordinate undefined after drawing from a texture coordinate array: set
    // it where the quads' last vertex leaves it when they are drawn one by one.
    glTexCoord2f(1.0f, 0.0f);
}
