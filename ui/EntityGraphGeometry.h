#pragma once

#include "core/common/Vector.h"

#include <cstdint>
#include <vector>

// The entity graph canvas's arithmetic, apart from GL: view conversions, zoom and pan steps, link
// curves and pick colours.

constexpr float QTE_EG_MIN_ZOOM = 0.0125f;
constexpr float QTE_EG_MAX_ZOOM = 1.0f;
// The most control points a curve may have.
constexpr int QTE_EG_MAX_CURVE_POINTS = 128;

// A panel point s is the canvas point s / zoom + pan.
Vector QTE_EGCanvasPoint(const Vector& panelPoint, const Vector& pan, float zoom);
// A canvas point p is drawn at (p - pan) * zoom.
Vector QTE_EGPanelPoint(const Vector& canvasPoint, const Vector& pan, float zoom);

// One wheel step (zoom in when the wheel value is above 0, out otherwise), clamped to the zoom range;
// pan moves so that the canvas point under the cursor's panel point stays there.
void QTE_EGZoomStep(float& zoom, Vector& pan, int wheel, const Vector& cursorPanelPoint);
// One panning frame: the cursor moved from the centre by (cursor - centre) pixels; the content moves
// with it at twice its travel.
void QTE_EGPanStep(Vector& pan, float zoom, int centreX, int centreY, int cursorX, int cursorY);

// De Casteljau's point at t of the count control points (1 to QTE_EG_MAX_CURVE_POINTS).
Vector BezierPoint(const Vector* points, int count, float t);
// The link curve's five control points from the output's point to the input's.
void QTE_EGLinkControlPoints(const Vector& start, const Vector& end, Vector points[5]);

struct QTE_EGStripVertex
{
    Vector point;
    // (t, 1 - t, 0): green at the output, red at the input.
    Vector colour;
};
// The line strip of a link: factor + 1 vertices along the curve, factor taken as at least 1.
std::vector<QTE_EGStripVertex> QTE_EGLinkStrip(const Vector& start, const Vector& end, int factor);

// Pick item i is drawn in the colour of index i + 1, its RGBA bytes the index's from the lowest.
void QTE_EGPickColour(uint32_t item, uint8_t rgba[4]);
// The item whose colour the pixel holds; -1 for the background.
int64_t QTE_EGPickItem(const uint8_t rgb[3]);
// The cursor is over the target: 0 <= x < width and 0 <= y < height.
bool QTE_EGPickInside(int x, int y, int width, int height);
// The framebuffer row under panel row y, rows counting from the bottom.
int QTE_EGPickRow(int y, int height);
