#include "document/RenderQue.h"

#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DrawingUtilities.h"
#include "document/Entity.h"
#include "document/SelectableObject.h"

#include <cmath>
#include <optional>

namespace
{
// A point entity whose model the render plug-in cannot draw draws its box alone.
bool DrawsItsBoxAlone(QTE_SelectableObject* object)
{
    if (object->Classify() != SO_ENTITY)
        return false;
    const auto* entity = static_cast<const QTE_Entity*>(object);
    return entity->m_Objects.count == 0 && !entity->ModelAvailable();
}
} // namespace

QTE_RenderQue::QTE_RenderQue(QTE_Document* document)
    : m_pStorage(std::make_unique<Storage>()), m_pDocument(document)
{
    Node* pool = m_pStorage->pool;
    for (int i = 0; i < NODE_COUNT - 1; ++i)
        pool[i].next = &pool[i + 1];
    m_pFreeList = pool;
}

int QTE_RenderQue::RenderType() const
{
    const QTE_DocumentViewport* viewport = m_pDocument ? m_pDocument->m_pCurrentViewport : nullptr;
    return viewport ? viewport->RenderType() : QTE_DocumentViewport::RENDER_TEXTURED;
}

int QTE_RenderQue::Add(QTE_SelectableObject* object, const Vector& position)
{
    if (!m_pFreeList)
    {
        QTE_DrawObject(object, RenderType());
        return -1;
    }

    const QTE_DocumentViewport* viewport = m_pDocument ? m_pDocument->m_pCurrentViewport : nullptr;
    const Vector offset = position - (viewport ? viewport->CameraPosition() : Vector());
    const float distance = std::sqrt(offset.Dot(offset));
    // Clamped while still a float: a damaged map's huge coordinate or a NaN has no integer value.
    const int bucket =
        distance < static_cast<float>(FARTHEST_BUCKET) ? static_cast<int>(distance) : FARTHEST_BUCKET;
    if (bucket > m_iFarthest)
        m_iFarthest = bucket;
    if (bucket < m_iNearest)
        m_iNearest = bucket;

    Node* node = m_pFreeList;
    m_pFreeList = node->next;
    node->next = nullptr;
    node->object = object;
    Node*& tail = m_pStorage->tails[bucket];
    if (tail)
        tail->next = node;
    else
        m_pStorage->heads[bucket] = node;
    tail = node;
    return bucket;
}

void QTE_RenderQue::Flush()
{
    const int renderType = RenderType();
    // Runs of entities' box outlines go down in one draw each; the frame the gathering must reproduce
    // draws them one by one.
    std::optional<QTE_BoxGathering> gathering;
    if (!m_pDocument || !m_pDocument->m_bDrawLevelPerFace)
        gathering.emplace();
    for (int bucket = m_iFarthest; bucket >= m_iNearest; --bucket)
    {
        Node*& head = m_pStorage->heads[bucket];
        if (!head)
            continue;
        for (const Node* node = head; node; node = node->next)
        {
            if (!DrawsItsBoxAlone(node->object))
                QTE_DrawGatheredBoxes();
            QTE_DrawObject(node->object, renderType);
        }
        // The whole chain goes back to the pool in one step.
        Node*& tail = m_pStorage->tails[bucket];
        tail->next = m_pFreeList;
        m_pFreeList = head;
        head = nullptr;
        tail = nullptr;
    }
    m_iFarthest = 0;
    m_iNearest = FARTHEST_BUCKET;
}

const QTE_RenderQue::Node* QTE_RenderQue::BucketHead(int bucket) const
{
    return bucket >= 0 && bucket < BUCKET_COUNT ? m_pStorage->heads[bucket] : nullptr;
}
