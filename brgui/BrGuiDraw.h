#pragma once

#include <cstdint>

// Drawing helpers of the toolkit, usable without any panel. They draw in the current GL context with
// immediate mode; unless said otherwise, colour, texture and blending are the caller's.

struct brgui_rect_s
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Both edges are inside: x from rect.x to rect.x + width, y from rect.y to rect.y + height.
bool BrGuiHitTest(const brgui_rect_s& rect, int32_t x, int32_t y);

// A triangle fan from the centre through the points (cx - r sin t, cy + r cos t) for t from start to end
// in degrees, in the given number of steps, back to the centre. Nothing for fewer than one segment.
void BrGuiDrawArc(int32_t cx, int32_t cy, float radius, int32_t segments, float startDegrees,
                  float endDegrees);
// One quad with the whole texture, its first row at the bottom edge (y + height).
void BrGuiDrawTexturedQuad(const brgui_rect_s& rect);
// Four lines in the colour (R, G, B, A bytes); a width other than 0 is the GL line width while they are
// drawn, which is 1 afterwards.
void BrGuiDrawFrame(const brgui_rect_s& rect, const uint8_t colour[4], int32_t lineWidth);
// A rectangle with corners rounded by the radius: four quarter arcs and three textured quads.
void BrGuiDrawRoundedPanel(const brgui_rect_s& rect, int32_t radius);
