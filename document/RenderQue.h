#pragma once

#include "core/common/Vector.h"

#include <vector>

class QTE_Document;
class QTE_SelectableObject;

// The document's queue of objects drawn far to near after the scene walk.
class QTE_RenderQue
{
public:
    explicit QTE_RenderQue(QTE_Document* document) : m_pDocument(document) {}
    virtual ~QTE_RenderQue() = default;

    // Queues the object at its position.
    virtual void Add(QTE_SelectableObject* object, const Vector& position);
    // Draws the queued objects and empties the queue.
    virtual void Flush();

protected:
    QTE_Document* m_pDocument;
    std::vector<QTE_SelectableObject*> m_Queued;
};
