#pragma once

#include "core/common/Vector.h"

// Boxes drawn for objects without a shape of their own (entities without a model, pick shapes).

// The twelve edges of the box as 24 line vertices in the colour.
void DrawBoxOutline(const Vector& mins, const Vector& maxs, const Vector& color);
// Six quads, each side in the colour scaled by its brightness under a fixed light.
void DrawShadedBox(const Vector& mins, const Vector& maxs, const Vector& color);
// Six quads in the current GL colour.
void DrawSolidBox(const Vector& mins, const Vector& maxs);
