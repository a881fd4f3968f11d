#pragma once

// Draws the bound texture, white, over a preview panel of that size in pixels: its top row at the
// panel's top.
void QTE_DrawTexturePreviewQuad(float width, float height);
