#include "document/RenderQue.h"

#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/SelectableObject.h"

void QTE_RenderQue::Add(QTE_SelectableObject* object, const Vector&)
{
    m_Queued.push_back(object);
}

void QTE_RenderQue::Flush()
{
    // The queue is drawn like the walk that filled it, in the viewport's render type.
    const QTE_DocumentViewport* viewport = m_pDocument ? m_pDocument->m_pCurrentViewport : nullptr;
    const int renderType = viewport ? viewport->RenderType() : QTE_DocumentViewport::RENDER_TEXTURED;
    for (QTE_SelectableObject* object : m_Queued)
        QTE_DrawObject(object, renderType);
    m_Queued.clear();
}
