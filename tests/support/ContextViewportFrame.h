#pragma once

class QTE_Document;
class QTE_Viewport;

// One frame of the document in a 3D viewport that has no panel, into the framebuffer bound now: cleared
// to black, the views' culling (front faces counter-clockwise, culled), the camera's set-up and the
// document's frame.
void DrawViewportFrame(QTE_Document* document, QTE_Viewport& viewport);
