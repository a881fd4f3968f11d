/*
 * Reads a render queue without changing it, walking the buckets from the farthest down to zero and
 * following each bucket's linked nodes in order.
 */
#include "tests/document/QueuedObjects.h"

#include "document/RenderQue.h"

std::vector<QTE_SelectableObject*> QueuedObjects(const QTE_RenderQue& que)
{
    std::vector<QTE_SelectableObject*> objects;
    for (int bucket = QTE_RenderQue::FARTHEST_BUCKET; bucket >= 0; --bucket)
    {
        for (const QTE_RenderQue::Node* node = que.BucketHead(bucket); node; node = node->next)
            objects.push_back(node->object);
    }
    return objects;
}
