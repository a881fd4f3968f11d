#pragma once

#include <cstdint>

// The current game context's sky box, drawn around the eye before the world.

// Selects the sky at the index (-1: none); a sky not loaded yet loads its six sides, once.
void RE_SetSky(int32_t index);
// Draws the selected sky as a cube 1000 units around the eye of the host's camera, then clears the
// depth buffer so the sky stays behind everything drawn after it. Nothing without a camera.
void RE_DrawSky();
// The selected sky's six sides as a cube of the half size around the origin, loading them first when
// they are not loaded.
void DrawSkyBox(int32_t halfSize);
