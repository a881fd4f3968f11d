#pragma once

#include <QImage>

struct BBox;

// The box gizmo's corner handles show in the active document window's 2D view of that index around the
// box: each sits 8 pixels outside a corner, in the handles' white.
bool BoxHandlesAround(const QImage& screen, int view, const BBox& box);
