#include "brgui/BrGuiDraw.h"

#include "engine/GLEntryPoints.h"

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

// The triangles of BrGuiDrawArc's fan, inside a GL_TRIANGLES run; the closing one back to the centre
// has no area and is left out.
void AddArcTriangles(int32_t cx, int32_t cy, float radius, float startDegrees, float endDegrees)
{
    bool first = true;
    float lastX = 0.0f, lastY = 0.0f;
    ForEachArcPoint(cx, cy, radius, ROUNDED_CORNER_SEGMENTS, startDegrees, endDegrees,
                    [&](float x, float y)
                    {
                        if (!first)
                        {
                            glVertex2i(cx, cy);
                            glVertex2f(lastX, lastY);
                            glVertex2f(x, y);
                        }
                        first = false;
                        lastX = x;
                        lastY = y;
                    });
}

// BrGuiDrawTexturedQuad's quad as two triangles inside a GL_TRIANGLES run.
void AddTexturedQuadTriangles(const brgui_rect_s& rect)
{
    const int32_t right = rect.x + rect.width;
    const int32_t bottom = rect.y + rect.height;
    const int32_t corners[4][4] = {
        {rect.x, bottom, 0, 0}, {rect.x, rect.y, 0, 1}, {right, rect.y, 1, 1}, {right, bottom, 1, 0}};
    // The split GL makes of a quad.
    static constexpr int TRIANGLE_CORNERS[6] = {0, 1, 2, 0, 2, 3};
    for (const int corner : TRIANGLE_CORNERS)
    {
        glTexCoord2f(float(corners[corner][2]), float(corners[corner][3]));
        glVertex2i(corners[corner][0], corners[corner][1]);
    }
}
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
    // One primitive for the whole panel: the corners' fans and the quads as triangles, the same
    // triangles in the same order, so a panel costs one draw rather than seven.
    glBegin(GL_TRIANGLES);
    AddArcTriangles(rect.x + r, rect.y + r, rf, 90.0f, 180.0f);
    AddArcTriangles(right - r, rect.y + r, rf, -180.0f, -90.0f);
    AddArcTriangles(right - r, bottom - r, rf, -90.0f, 0.0f);
    AddArcTriangles(rect.x + r, bottom - r, rf, -360.0f, -270.0f);
    AddTexturedQuadTriangles({rect.x + r, rect.y, rect.width - 2 * r, rect.height});
    AddTexturedQuadTriangles({rect.x, rect.y + r, r, rect.height - 2 * r});
    AddTexturedQuadTriangles({right - r, rect.y + r, r, rect.height - 2 * r});
    glEnd();
}
