#pragma once

#include "core/common/Vector.h"

#include <memory>

class QTE_Document;
class QTE_SelectableObject;

// The document's queue of objects drawn after the opaque scene, farthest first: point entities and
// blended faces. Distances from the current viewport's camera are bucketed by whole units, so the sort
// needs no comparisons, and the nodes come from a pool made once, so a frame allocates nothing.
class QTE_RenderQue
{
public:
    static constexpr int NODE_COUNT = 131072;
    static constexpr int BUCKET_COUNT = 16384;
    // Every object at this many units or farther, and every object whose distance is not a number.
    static constexpr int FARTHEST_BUCKET = BUCKET_COUNT - 1;

    struct Node
    {
        Node* next;
        QTE_SelectableObject* object; // not owned
    };

    explicit QTE_RenderQue(QTE_Document* document);
    QTE_RenderQue(const QTE_RenderQue&) = delete;
    QTE_RenderQue& operator=(const QTE_RenderQue&) = delete;

    // Queues the object by its position's distance from the camera and returns the bucket. With the
    // pool used up the object is drawn at once instead and the result is -1.
    int Add(QTE_SelectableObject* object, const Vector& position);
    // Draws the queued objects, farthest bucket first and each bucket in the order of adding, in the
    // current viewport's render type, and empties the queue.
    void Flush();

    // The first node of the bucket; null for an empty bucket or one out of range.
    const Node* BucketHead(int bucket) const;

private:
    struct Storage
    {
        Node pool[NODE_COUNT];
        Node* tails[BUCKET_COUNT];
        Node* heads[BUCKET_COUNT];
    };

    int RenderType() const;

    Node* m_pFreeList;
    std::unique_ptr<Storage> m_pStorage;
    // The used buckets lie between these; an empty queue has them crossed.
    int m_iFarthest = 0;
    int m_iNearest = FARTHEST_BUCKET;
    QTE_Document* m_pDocument; // not owned
};
