#include "document/RenderQue.h"

#include "document/SelectableObject.h"

void QTE_RenderQue::Add(QTE_SelectableObject* object, const Vector&)
{
    m_Queued.push_back(object);
}

void QTE_RenderQue::Flush()
{
    for (QTE_SelectableObject* object : m_Queued)
        object->DrawTextured();
    m_Queued.clear();
}
