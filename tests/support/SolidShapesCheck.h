#pragma once

class GLTestContext;

// Draws each of the wrapper's solid shapes alone, in white and unlit, seen from above in the context's
// framebuffer, and expects it to cover the middle and leave the corners black.
void ExpectSolidShapesDrawn(GLTestContext& gl);
