/*
 * Answers the plug-in host's questions about a viewport by reading the viewport itself.
 */
#include "views/ViewportHostShell.h"

#include "views/Viewport.h"

const void* QTE_ViewportHostShell::ViewportViewVectors(QTE_DocumentViewport* viewport) const
{
    return viewport ? viewport->GetViewVectors() : nullptr;
}

void QTE_ViewportHostShell::ViewportTimes(QTE_DocumentViewport* viewport, float* frameTime, float* time) const
{
    const auto* view = dynamic_cast<const QTE_Viewport*>(viewport);
    if (!view)
        return;
    *frameTime = view->m_fFrameTime;
    *time = static_cast<float>(view->m_Stopwatch.Elapsed()) * 0.001f;
}
