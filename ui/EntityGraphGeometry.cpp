/*
 * Pure arithmetic for the entity graph canvas: it converts between panel and canvas points, steps
 * zoom and pan, samples link curves into colour-graded strips, and maps pick items to colours and
 * back. The two conversions are inverses of each other, and the zoom step relies on that to keep
 * the canvas point under the cursor fixed.
 */
#include "ui/EntityGraphGeometry.h"

#include <algorithm>
#include <cmath>

Vector QTE_EGCanvasPoint(const Vector& panelPoint, const Vector& pan, float zoom)
{
    return Vector(panelPoint.x / zoom + pan.x, panelPoint.y / zoom + pan.y, 0.0f);
}

Vector QTE_EGPanelPoint(const Vector& canvasPoint, const Vector& pan, float zoom)
{
    return Vector((canvasPoint.x - pan.x) * zoom, (canvasPoint.y - pan.y) * zoom, 0.0f);
}

void QTE_EGZoomStep(float& zoom, Vector& pan, int wheel, const Vector& cursorPanelPoint)
{
    const Vector before = QTE_EGCanvasPoint(cursorPanelPoint, pan, zoom);
    // A step changes zoom by a third of its current value, so steps are geometric: from 0.75 a
    // step in gives 1.0 and a step out gives 0.5, and the result is then clamped.
    zoom = std::clamp(zoom + zoom / 3.0f * (wheel > 0 ? 1.0f : -1.0f), QTE_EG_MIN_ZOOM, QTE_EG_MAX_ZOOM);
    const Vector after = QTE_EGCanvasPoint(cursorPanelPoint, pan, zoom);
    // Subtracting the drift brings the cursor's canvas point back: from zoom 1 to 0.5 with cursor
    // x 100 and pan 0, before is 100 and after is 200, so pan x becomes -100 and 100 / 0.5 - 100
    // gives 100 again.
    pan.x -= after.x - before.x;
    pan.y -= after.y - before.y;
}

void QTE_EGPanStep(Vector& pan, float zoom, int centreX, int centreY, int cursorX, int cursorY)
{
    // The cursor's pixel offset is divided by zoom to get canvas units, then doubled: 10 pixels at
    // zoom 0.5 shift pan by 40.
    pan.x -= float(centreX - cursorX) / zoom * 2.0f;
    pan.y -= float(centreY - cursorY) / zoom * 2.0f;
}

Vector BezierPoint(const Vector* points, int count, float t)
{
    Vector level[QTE_EG_MAX_CURVE_POINTS];
    // A count of zero or less is raised to 1, which copies only the first point, so the result is
    // points[0].
    count = std::clamp(count, 1, QTE_EG_MAX_CURVE_POINTS);
    std::copy(points, points + count, level);
    // Each pass replaces the level by interpolations between neighbours, one point fewer each
    // time, until level[0] holds the curve point.
    for (int n = count - 1; n > 0; --n)
    {
        for (int i = 0; i < n; ++i)
            level[i] = level[i] + (level[i + 1] - level[i]) * t;
    }
    return level[0];
}

void QTE_EGLinkControlPoints(const Vector& start, const Vector& end, Vector points[5])
{
    // The horizontal distance is truncated to whole units; the inner control points sit half of it
    // out from each end along their own rows, and point 2 repeats point 1.
    const float d = float(int(std::fabs(end.x - start.x)));
    points[0] = start;
    points[1] = Vector(start.x + d * 0.5f, start.y, 0.0f);
    points[2] = points[1];
    points[3] = Vector(end.x - d * 0.5f, end.y, 0.0f);
    points[4] = end;
}

std::vector<QTE_EGStripVertex> QTE_EGLinkStrip(const Vector& start, const Vector& end, int factor)
{
    // Fewer than one segment would divide by zero.
    const int n = std::max(factor, 1);
    Vector points[5];
    QTE_EGLinkControlPoints(start, end, points);
    std::vector<QTE_EGStripVertex> strip(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
    {
        const float t = float(i) / float(n);
        // The colour runs from (0, 1, 0) at the start to (1, 0, 0) at the end.
        strip[size_t(i)] = {BezierPoint(points, 5, t), Vector(t, 1.0f - t, 0.0f)};
    }
    return strip;
}

void QTE_EGPickColour(uint32_t item, uint8_t rgba[4])
{
    // The offset of one leaves index 0, which is black, for the background; QTE_EGPickItem undoes
    // it using the red, green and blue bytes only.
    const uint32_t index = item + 1;
    for (int i = 0; i < 4; ++i)
        rgba[i] = uint8_t(index >> (8 * i));
}

int64_t QTE_EGPickItem(const uint8_t rgb[3])
{
    // Black gives 0 - 1, which is the background's -1.
    return int64_t(rgb[0]) + int64_t(rgb[1]) * 256 + int64_t(rgb[2]) * 65536 - 1;
}

bool QTE_EGPickInside(int x, int y, int width, int height)
{
    return x >= 0 && x < width && y >= 0 && y < height;
}

int QTE_EGPickRow(int y, int height)
{
    // Panel rows count from the top, so row 0 of a 600-row panel is framebuffer row 599.
    return height - 1 - y;
}
