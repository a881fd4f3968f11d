/*
 * Clears colour and depth, sets the views' culling, then sets the camera's view and updates its
 * frustum before the document renders the viewport.
 */
#include "tests/support/ContextViewportFrame.h"

#include "engine/GLEntryPoints.h"

#include "document/Document.h"
#include "views/Viewport.h"

void DrawViewportFrame(QTE_Document* document, QTE_Viewport& viewport)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    viewport.m_Camera.SetupView(viewport);
    viewport.m_Camera.m_Frustum.Update();
    document->RenderViewport(&viewport);
}
