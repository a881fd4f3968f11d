/*
 * Forwards each preview call of the view-services interface to the light-preview functions. The
 * object is installed as the global view services for its lifetime. Pass changes are recorded for
 * tests to inspect.
 */
#include "tests/support/LightPreviewServices.h"

#include "engine/GLEntryPoints.h"

#include "document/Document.h"
#include "views/LightPreview.h"
#include "views/Viewport.h"

LightPreviewServices::LightPreviewServices()
{
    QTE_SetViewServices(this);
}

LightPreviewServices::~LightPreviewServices()
{
    QTE_SetViewServices(nullptr);
}

bool LightPreviewServices::LightPreviewAvailable() const
{
    return QTE_LSR_IsAvailable();
}

int LightPreviewServices::LightPreviewPass() const
{
    // Only changes are recorded: reads of 0, 0, 1, 1, 0 leave passes as 0, 1, 0.
    if (passes.empty() || passes.back() != QTE_LSR_Pass)
        passes.push_back(QTE_LSR_Pass);
    return QTE_LSR_Pass;
}

void LightPreviewServices::AddPreviewLight(QTE_Entity* light)
{
    QTE_LSR_AddLight(light);
}

void LightPreviewServices::AddPreviewGeometry(QTE_DocTexture* texture, const Vector* vertices,
                                              const Vector2D* texCoords, int count)
{
    QTE_LSR_AddGeometry(texture, vertices, texCoords, count);
}

void LightPreviewServices::RenderLightPreview()
{
    QTE_LSR_Render();
}

void DrawViewportFrame(QTE_Document* document, QTE_Viewport& viewport)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // With counter-clockwise as front and front faces culled, only clockwise-wound faces are
    // drawn.
    glCullFace(GL_FRONT);
    viewport.m_Camera.SetupView(viewport);
    viewport.m_Camera.m_Frustum.Update();
    document->RenderViewport(&viewport);
}
