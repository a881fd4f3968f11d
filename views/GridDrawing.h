#pragma once

struct QTE_GridOptions;

// Grid lines smoothed with the options' hint (GL_DONT_CARE, GL_FASTEST or GL_NICEST for modes 0, 1, 2)
// and alpha blending when the options ask for smooth grids; otherwise line smoothing off.
void QTE_SetGridLineSmoothing(const QTE_GridOptions& options);

// The three axes from the origin, each that long: x red, y green, z blue; inside glBegin(GL_LINES).
void QTE_DrawAxisLines(float length);
