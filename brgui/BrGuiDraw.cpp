#include "brgui/BrGuiDraw.h"

#include "engine/GLEntryPoints.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
constexpr int32_t ROUNDED_CORNER_SEGMENTS = 32;
} // namespace

bool BrGuiHitTest(const brgui_rect_s& rect, int32_t x, int32_t y)
{
    // 64-bit sums: a rectangle near the end of the int range has its far edge beyond it.
    return x >= rect.x && int64_t(x) <= int64_t(rect.x) + rect.width && y >= rect.y &&
           int64_t(y) <= int64_t(rect.y) + rect.height;
}

void BrGuiDrawArc(int32_t cx, int32_t cy, float radius, int32_t segments, float startDegrees,
                  float endDegrees)
{
    if (segments < 1)
        return;
    const float start = startDegrees * DEGREES_TO_RADIANS;
    const float end = endDegrees * DEGREES_TO_RADIANS + 0.01f;
    const float step = (endDegrees - startDegrees) * DEGREES_TO_RADIANS / float(segments);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2i(cx, cy);
    // Counted steps: an empty or reversed range must not loop for ever.
    for (int32_t i = 0; i <= segments; ++i)
    {
        const float t = start + step * float(i);
        if (t > end)
            break;
        glVertex2f(float(cx) - radius * std::sin(t), float(cy) + radius * std::cos(t));
    }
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
    BrGuiDrawArc(rect.x + r, rect.y + r, rf, ROUNDED_CORNER_SEGMENTS, 90.0f, 180.0f);
    BrGuiDrawArc(right - r, rect.y + r, rf, ROUNDED_CORNER_SEGMENTS, -180.0f, -90.0f);
    BrGuiDrawArc(right - r, bottom - r, rf, ROUNDED_CORNER_SEGMENTS, -90.0f, 0.0f);
    BrGuiDrawArc(rect.x + r, bottom - r, rf, ROUNDED_CORNER_SEGMENTS, -360.0f, -270.0f);
    BrGuiDrawTexturedQuad({rect.x + r, rect.y, rect.width - 2 * r, rect.height});
    BrGuiDrawTexturedQuad({rect.x, rect.y + r, r, rect.height - 2 * r});
    BrGuiDrawTexturedQuad({right - r, rect.y + r, r, rect.height - 2 * r});
}
