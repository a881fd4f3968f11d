// The document's frame and the picks queued for it.
#include "engine/GLEntryPoints.h"

#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/DocumentTool.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/LevelBatches.h"
#include "document/LevelMesh.h"
#include "document/PluginServices.h"
#include "document/RenderQue.h"
#include "document/SelectableObject.h"
#include "document/ViewServices.h"

void QTE_Document::RenderViewport(QTE_DocumentViewport* viewport)
{
    // The viewport is kept in m_pCurrentViewport because RenderFrame takes no argument and draws
    // through it.
    m_pCurrentViewport = viewport;
    ++m_uFrameCounter;
    RenderFrame();
}

void QTE_Document::RunPendingPick(QTE_DocumentViewport* viewport)
{
    m_pCurrentViewport = viewport;
    m_pBoxGizmo->RelocateHandles(viewport);
    // The state is read before ProcessPick runs, so the brush batches are rechecked only when a
    // pick was queued for this call.
    const bool picking = m_Picking.m_iState != QTE_SelectionHelper::STATE_IDLE;
    m_Picking.ProcessPick();
    // The pick's result may select or deselect brushes in the middle of the heartbeat's frames.
    if (picking)
        m_pLevelBatches->RecheckBrushes();
}

void QTE_Document::QueuePick(QTE_DocumentViewport* viewport, int x, int y,
                             QTE_SelectionHelper::ObjectResultCallback result)
{
    // Only one pick is held: a second call before RunPendingPick overwrites the first one's
    // position, viewport and callback.
    m_Picking.m_iState = QTE_SelectionHelper::STATE_OBJECT_PICK;
    m_Picking.m_ObjectResult = std::move(result);
    m_Picking.m_iPickX = x;
    m_Picking.m_iPickY = y;
    m_Picking.m_pViewport = viewport;
}

void QTE_Document::QueueCustomPick(QTE_DocumentViewport* viewport, int x, int y,
                                   QTE_SelectionHelper::DrawCallback draw,
                                   QTE_SelectionHelper::CustomResultCallback result)
{
    m_Picking.RequestPick(x, y, std::move(draw), std::move(result));
    m_Picking.m_pViewport = viewport;
}

void QTE_Document::RenderFrame()
{
    // The clock is scaled by 0.001, so 2500 becomes 2.5, and its difference from m_fPrevClock is
    // the frame time used by the entity animation step.
    const float now = static_cast<float>(m_Stopwatch.Elapsed()) * 0.001f;
    m_fFrameTime = now - m_fPrevClock;
    m_fPrevClock = now;
    // Objects added while the frame is drawn wait for the next one.
    const uint32_t objectCount = m_Objects.count;

    m_pBoxGizmo->Drag();
    glEnable(GL_DEPTH_TEST);
    glDepthRange(0.5, 10000.0);
    glEnable(GL_TEXTURE_2D);

    const int renderType = m_pCurrentViewport->RenderType();
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    if (m_pRenderPlugin)
    {
        float zoom;
        int axisX, axisY;
        const bool view3D = !QTE_GetViewServices()->Get2DView(m_pCurrentViewport, zoom, axisX, axisY);
        if (renderType == QTE_DocumentViewport::RENDER_EFFECTS && view3D && plugins.drawSky)
            plugins.drawSky(m_pRenderPlugin);
        if (m_hWorld && plugins.drawWorld)
            plugins.drawWorld(m_pRenderPlugin, m_hWorld);
    }
    // Render method 2 draws the level mesh when one exists. Otherwise method 1 adds the batched
    // brushes unless per-face drawing is on, and the cull tree is drawn either way.
    if (m_pLevelMesh && EditorOptions.m_iRenderMethod == 2)
        m_pLevelMesh->Render(m_pCurrentViewport);
    else
    {
        if (EditorOptions.m_iRenderMethod == 1 && !m_bDrawLevelPerFace)
            m_pLevelBatches->Draw(this);
        RenderCullTree(m_pCullTree, &m_pCurrentViewport->ViewFrustum(), SO_GENERIC);
    }
    m_pRenderQue->Flush();
    QTE_GetViewServices()->RenderLightPreview();

    // Depth testing is off for the gizmo. Clearing the depth buffer afterwards makes the editor
    // objects drawn next test only against each other.
    glDisable(GL_DEPTH_TEST);
    m_pBoxGizmo->Draw();
    m_pBoxGizmo->RelocateHandles(m_pCurrentViewport);
    glClear(GL_DEPTH_BUFFER_BIT);

    // Pick indices start at 1 and count only visible editor objects, so the third such object gets
    // 3 whatever its place in m_Objects.
    uint32_t rank = 0;
    for (uint32_t i = 0; i < objectCount; ++i)
    {
        QTE_SelectableObject* object = m_Objects[i];
        if (!object->m_bVisible || object->Role() != RO_EDITOR_OBJECT)
            continue;
        object->m_uPickIndex = ++rank;
        QTE_DrawObject(object, renderType);
    }

    if (QTE_DocumentTool* tool = m_pWindow ? m_pWindow->ActiveTool() : nullptr)
        tool->RenderScene(*this);
}
