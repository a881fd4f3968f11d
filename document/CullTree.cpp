#include "document/CullTree.h"

#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "core/Frustum.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "document/RenderQue.h"
#include "document/SelectableObject.h"

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace
{
// What one node costs: the node, the heap block of its one-slot object list, and the allocator's
// bookkeeping of both.
constexpr uint64_t NODE_BYTES = sizeof(QTE_CullTreeNode) + 2 * 16 + 16;

int UsableMinNodeSize(int minNodeSize)
{
    return minNodeSize > 0 ? minNodeSize : QTE_DEFAULT_MIN_CULL_TREE_NODE_SIZE;
}

// Half the machine's memory: the tree must leave room for the map and the rest of the editor.
uint64_t TreeMemoryBudget()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 2;
}

bool ListsObject(const QTE_CullTreeNode* node, const QTE_SelectableObject* object)
{
    // The node lists the object exactly when the object lists the node: search the shorter list.
    const std::vector<QTE_CullTreeNode*>& holders = object->m_HolderNodes;
    if (holders.size() < node->m_Objects.count)
        return std::find(holders.begin(), holders.end(), node) != holders.end();
    return std::find(node->m_Objects.begin(), node->m_Objects.end(), object) != node->m_Objects.end();
}
} // namespace

QTE_CullTreeNode::QTE_CullTreeNode() : m_Box{0, Vector(), Vector()} {}

QTE_CullTreeNode::~QTE_CullTreeNode()
{
    if (m_bSubdivided)
    {
        for (QTE_CullTreeNode* child : m_pChildren)
            delete child;
    }
}

void QTE_CullTreeNode::Subdivide()
{
    Subdivide(static_cast<float>(UsableMinNodeSize(EditorOptions.m_iMinCullTreeNodeSize)));
}

void QTE_CullTreeNode::Subdivide(float minSize)
{
    const Vector size = m_Box.maxs - m_Box.mins;
    if (!(size.x > minSize) || !(size.y > minSize) || !(size.z > minSize))
        return;
    m_bSubdivided = true;
    const Vector centre = (m_Box.mins + m_Box.maxs) * 0.5f;
    for (int i = 0; i < 8; ++i)
    {
        QTE_CullTreeNode* child = new QTE_CullTreeNode;
        child->m_Box.dims = 3;
        for (int axis = 0; axis < 3; ++axis)
        {
            // Bit `axis` of i chooses the lower half.
            const bool lower = (i & (1 << axis)) != 0;
            child->m_Box.mins[axis] = lower ? m_Box.mins[axis] : centre[axis];
            child->m_Box.maxs[axis] = lower ? centre[axis] : m_Box.maxs[axis];
        }
        m_pChildren[i] = child;
        ++m_iChildCount;
        child->m_pParent = this;
        child->Subdivide(minSize);
    }
}

void QTE_CullTreeNode::AddToSubtreeCounts(int32_t delta)
{
    for (QTE_CullTreeNode* node = this; node; node = node->m_pParent)
        node->m_iSubtreeCount += delta;
}

void QTE_CullTreeNode::InsertObject(QTE_CullTreeNode* node, QTE_SelectableObject* object)
{
    // A document whose map is not set up yet has no tree.
    if (!node || !QTE_BoxesOverlap(object->m_Bounds, node->m_Box))
        return;
    if (node->m_iChildCount > 0)
    {
        for (int i = 0; i < node->m_iChildCount; ++i)
            InsertObject(node->m_pChildren[i], object);
        return;
    }
    if (ListsObject(node, object))
        return;
    node->m_Objects.push_back(object);
    QTE_PushBackUnique(object, node);
    node->AddToSubtreeCounts(1);
}

void QTE_CullTreeNode::RelinkObject(QTE_CullTreeNode* root, QTE_SelectableObject* object)
{
    if (object->m_pDocument && object == object->m_pDocument->m_pWorldspawn)
        return;
    QTE_CullTree_UnlinkObject(object);
    InsertObject(root, object);
}

void QTE_CullTree_UnlinkObject(QTE_SelectableObject* object)
{
    for (QTE_CullTreeNode* node : object->m_HolderNodes)
    {
        MiniVector<QTE_SelectableObject*>& list = node->m_Objects;
        QTE_SelectableObject** entry = std::find(list.begin(), list.end(), object);
        if (entry == list.end())
            continue;
        list.erase(static_cast<uint32_t>(entry - list.begin()));
        node->AddToSubtreeCounts(-1);
    }
    object->m_HolderNodes.clear();
}

uint64_t QTE_CullTree_NodeCount(int worldSize, int minNodeSize)
{
    // The same halving of the same float edge as the subdivision; a build that is not stopped by the
    // edge length ends in underflow, so the level count is bounded.
    const float minSize = static_cast<float>(minNodeSize);
    float edge = static_cast<float>(worldSize / 2) * 2.0f;
    uint64_t levelNodes = 1, total = 1;
    while (edge > minSize)
    {
        if (levelNodes > UINT64_MAX / 8 || total > UINT64_MAX - levelNodes * 8)
            return UINT64_MAX;
        levelNodes *= 8;
        total += levelNodes;
        edge *= 0.5f;
    }
    return total;
}

int QTE_CullTree_EffectiveMinNodeSize(int worldSize, int minNodeSize, uint64_t memoryBytes)
{
    int size = UsableMinNodeSize(minNodeSize);
    while (size <= INT_MAX / 2 && QTE_CullTree_NodeCount(worldSize, size) > memoryBytes / NODE_BYTES)
        size *= 2;
    return size;
}

void QTE_CullTree_Build(QTE_CullTreeNode*& root, QTE_Document* document)
{
    const int worldSize = document->m_pGameConfig ? document->m_pGameConfig->m_iGridSize : 0;
    const int half = worldSize / 2;
    const int requested = UsableMinNodeSize(EditorOptions.m_iMinCullTreeNodeSize);
    const int minSize = QTE_CullTree_EffectiveMinNodeSize(worldSize, requested, TreeMemoryBudget());
    if (minSize != requested)
    {
        QTE_Printf("Дерево отсечения для мира размером %d с узлами по %d не поместится в памяти: "
                   "минимальный размер узла увеличен до %d\n",
                   worldSize, requested, minSize);
    }
    root = new QTE_CullTreeNode;
    root->m_Box.dims = 3;
    root->m_Box.mins =
        Vector(-static_cast<float>(half), -static_cast<float>(half), -static_cast<float>(half));
    root->m_Box.maxs = Vector(static_cast<float>(half), static_cast<float>(half), static_cast<float>(half));
    root->Subdivide(static_cast<float>(minSize));
}

void QTE_CullTree_Destroy(QTE_CullTreeNode* root)
{
    delete root;
}

void QTE_Document::RenderCullTree(QTE_CullTreeNode* node, QTE_Frustum* frustum, int kindFilter)
{
    if (!node || node->m_iSubtreeCount < 1)
        return;
    for (int i = 0; i < node->m_iChildCount; ++i)
    {
        QTE_CullTreeNode* child = node->m_pChildren[i];
        if (child->m_iSubtreeCount >= 1 && !frustum->IsBoxCulled(child->m_Box.mins, child->m_Box.maxs))
            RenderCullTree(child, frustum, kindFilter);
    }
    QTE_Frustum& viewFrustum = m_pCurrentViewport->ViewFrustum();
    const int renderType = m_pCurrentViewport->RenderType();
    // Drawing may link objects into this very leaf (a vertex-edited brush places its transform
    // handles), which can move the list: it is read by index, up to the objects it held on entry.
    const uint32_t listed = node->m_Objects.count;
    for (uint32_t i = 0; i < listed && i < node->m_Objects.count; ++i)
    {
        QTE_SelectableObject* object = node->m_Objects[i];
        if (!object->m_bVisible)
            continue;
        const int kind = object->Classify();
        if (kindFilter != SO_GENERIC && kindFilter != kind)
            continue;
        // The stamp first: the batched brushes all carry it, and it is cheaper than the frustum.
        if (object->m_uFrameStamp == m_uFrameCounter || viewFrustum.IsObjectCulled(object->m_Bounds))
            continue;
        object->m_uFrameStamp = m_uFrameCounter;
        // Point entities are drawn later, far to near.
        QTE_Entity* entity = kind == SO_ENTITY ? static_cast<QTE_Entity*>(object) : nullptr;
        if (entity && entity->PointKind() == QTE_Entity::POINT_ENTITY)
        {
            m_pRenderQue->Add(entity, entity->RenderOrigin());
        }
        else
            QTE_DrawObject(object, renderType);
    }
}
