/*
 * Framebuffers belong to one GL context, so each viewport makes its own for every buffer set in
 * the shared light-preview pool and attaches that set's cube. The destructor deletes them only
 * while the panel's context can still be made current.
 */
#include "views/Viewport.h"

#include "engine/GLEntryPoints.h"

#include "engine/GLContext.h"
#include "views/FBOBuffers.h"
#include "views/GLPanel.h"
#include "views/LightPreview.h"

QTE_Viewport::~QTE_Viewport()
{
    // Without its context the objects went with it.
    qe_gl_context_descriptor_s* context = m_pPanel ? m_pPanel->descriptor() : nullptr;
    if (QTE_LSR_IsAvailable() && m_Framebuffers.count && context && qe_gl_make_current(context))
        DeleteFBOs();
}

void QTE_Viewport::CreateFBOs()
{
    const MiniVector<QTE_FBOBuffers*>& pool = QTE_LSR_GetState().pool;
    // Starting at the current count means a repeated call only adds framebuffers for pool entries
    // added since, so entry i stays paired with pool[i].
    for (uint32_t i = m_Framebuffers.count; i < pool.count; ++i)
    {
        qte_cross_context_fbo_s entry{0, pool[i]};
        glGenFramebuffers(1, &entry.framebuffer);
        entry.buffers->AttachCube(entry.framebuffer);
        m_Framebuffers.push_back(entry);
    }
}

void QTE_Viewport::DeleteFBOs()
{
    for (const qte_cross_context_fbo_s& entry : m_Framebuffers)
        glDeleteFramebuffers(1, &entry.framebuffer);
    // Emptying the list lets a later CreateFBOs rebuild from the first pool entry.
    m_Framebuffers.clear();
}
