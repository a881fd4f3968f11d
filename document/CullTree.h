#pragma once

#include "core/BBox.h"
#include "core/common/MiniVector.h"

#include <cstdint>

class QTE_Document;
class QTE_SelectableObject;

// A node of the octree over the world cube in which a document keeps its level objects, so that a
// frame visits only what its frustum can see. The tree is built completely at once; afterwards only
// the leaves' lists and the counts change.
class QTE_CullTreeNode
{
public:
    // 3 dimensions in a built tree.
    BBox m_Box;
    bool m_bSubdivided = false;
    // Owned; null when absent.
    QTE_CullTreeNode* m_pChildren[8] = {};
    // 0 or 8.
    int32_t m_iChildCount = 0;
    // List entries in this node and all its descendants: an object in several leaves counts once per
    // leaf. Lets the walk skip empty branches without a frustum test.
    int32_t m_iSubtreeCount = 0;
    QTE_CullTreeNode* m_pParent = nullptr;
    // Only leaves list objects; not owned.
    MiniVector<QTE_SelectableObject*> m_Objects;

    QTE_CullTreeNode();
    // Deletes the children; the listed objects stay alive.
    ~QTE_CullTreeNode();

    QTE_CullTreeNode(const QTE_CullTreeNode&) = delete;
    QTE_CullTreeNode& operator=(const QTE_CullTreeNode&) = delete;

    // Splits the node into eight octants, recursively, until an edge is no longer than the options'
    // minimum node size.
    void Subdivide();
    // Lists the object in every leaf under node that its box overlaps (touching is not overlapping).
    static void InsertObject(QTE_CullTreeNode* node, QTE_SelectableObject* object);
    // Unlinks the object and inserts it again from root, after its bounds changed. The document's
    // world entity is left alone.
    static void RelinkObject(QTE_CullTreeNode* root, QTE_SelectableObject* object);

private:
    // Splits until an edge is no longer than minSize.
    void Subdivide(float minSize);
    // Adds delta to the subtree count of this node and of every ancestor.
    void AddToSubtreeCounts(int32_t delta);

    friend void QTE_CullTree_Build(QTE_CullTreeNode*& root, QTE_Document* document);
    friend void QTE_CullTree_UnlinkObject(QTE_SelectableObject* object);
};

// Builds the tree over the world cube of the document's game configuration into root.
void QTE_CullTree_Build(QTE_CullTreeNode*& root, QTE_Document* document);
// Deletes the whole tree; a null root is allowed.
void QTE_CullTree_Destroy(QTE_CullTreeNode* root);
// Removes the object from every node that lists it and empties its holder list.
void QTE_CullTree_UnlinkObject(QTE_SelectableObject* object);

// The minimum node size a tree over worldSize is built with: the options' size (the default where it
// is not positive), raised by doublings while the tree's nodes would need more than memoryBytes.
int QTE_CullTree_EffectiveMinNodeSize(int worldSize, int minNodeSize, uint64_t memoryBytes);
// The number of nodes of a tree over worldSize split down to minNodeSize.
uint64_t QTE_CullTree_NodeCount(int worldSize, int minNodeSize);
