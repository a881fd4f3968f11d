#include "document/CullTree.h"

#include "core/EditorOptions.h"
#include "tests/document/BoxObject.h"
#include "tests/support/ValueScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// A tree over the cube of edge worldSize around the origin, split by the options' minimum size.
std::unique_ptr<QTE_CullTreeNode> MakeTree(int worldSize)
{
    auto root = std::make_unique<QTE_CullTreeNode>();
    const float h = static_cast<float>(worldSize / 2);
    root->m_Box = {3, Vector(-h, -h, -h), Vector(h, h, h)};
    root->Subdivide();
    return root;
}

void CollectNodes(QTE_CullTreeNode* node, std::vector<QTE_CullTreeNode*>& nodes)
{
    nodes.push_back(node);
    for (int i = 0; i < node->m_iChildCount; ++i)
        CollectNodes(node->m_pChildren[i], nodes);
}

std::vector<QTE_CullTreeNode*> Nodes(QTE_CullTreeNode* root)
{
    std::vector<QTE_CullTreeNode*> nodes;
    CollectNodes(root, nodes);
    return nodes;
}

std::vector<QTE_CullTreeNode*> Leaves(QTE_CullTreeNode* root)
{
    std::vector<QTE_CullTreeNode*> leaves;
    for (QTE_CullTreeNode* node : Nodes(root))
    {
        if (node->m_iChildCount == 0)
            leaves.push_back(node);
    }
    return leaves;
}

// The invariants of the tree: a node lists an object exactly when the object holds the node, and every
// subtree count is the number of list entries below.
int CheckCounts(QTE_CullTreeNode* node)
{
    int entries = static_cast<int>(node->m_Objects.count);
    for (QTE_SelectableObject* object : node->m_Objects)
    {
        const auto& holders = object->m_HolderNodes;
        EXPECT_NE(std::find(holders.begin(), holders.end(), node), holders.end());
    }
    for (int i = 0; i < node->m_iChildCount; ++i)
    {
        EXPECT_EQ(node->m_pChildren[i]->m_pParent, node);
        entries += CheckCounts(node->m_pChildren[i]);
    }
    EXPECT_EQ(node->m_iSubtreeCount, entries);
    return entries;
}
} // namespace

TEST(CullTree, WorldSplitsDownToTheMinimumNodeSize)
{
    ValueScope scope(EditorOptions.m_iMinCullTreeNodeSize, 1024);
    auto root = MakeTree(8192);
    EXPECT_EQ(Nodes(root.get()).size(), 585u);
    const std::vector<QTE_CullTreeNode*> leaves = Leaves(root.get());
    ASSERT_EQ(leaves.size(), 512u);
    for (QTE_CullTreeNode* leaf : leaves)
    {
        EXPECT_EQ(leaf->m_Box.dims, 3);
        EXPECT_EQ(leaf->m_Box.maxs - leaf->m_Box.mins, Vector(1024, 1024, 1024));
    }
    EXPECT_EQ(QTE_CullTree_NodeCount(8192, 1024), 585u);
    // Child i takes the lower half along x, y and z for bits 1, 2 and 4 of i.
    EXPECT_EQ(root->m_pChildren[0]->m_Box.mins, Vector(0, 0, 0));
    EXPECT_EQ(root->m_pChildren[7]->m_Box.maxs, Vector(0, 0, 0));
    EXPECT_EQ(root->m_pChildren[5]->m_Box.mins, Vector(-4096, 0, -4096));
}

TEST(CullTree, MinimumSizeNotBelowTheWorldLeavesASingleLeaf)
{
    for (int minSize : {8192, 100000})
    {
        ValueScope scope(EditorOptions.m_iMinCullTreeNodeSize, minSize);
        auto root = MakeTree(8192);
        EXPECT_FALSE(root->m_bSubdivided);
        EXPECT_EQ(root->m_iChildCount, 0);
    }
}

TEST(CullTree, NonPositiveMinimumSizeUsesTheDefault)
{
    // Otherwise the split would go on until the edges underflow.
    for (int minSize : {0, -5})
    {
        ValueScope scope(EditorOptions.m_iMinCullTreeNodeSize, minSize);
        auto root = MakeTree(8192);
        EXPECT_EQ(Nodes(root.get()).size(), 585u) << minSize;
        EXPECT_EQ(QTE_CullTree_EffectiveMinNodeSize(8192, minSize, UINT64_MAX), 1024) << minSize;
    }
}

TEST(CullTree, LargeWorldsKeepTheirSizeUnlessMemoryCannotHoldThem)
{
    // 131072 / 1024 = 128 leaves a side: over two million leaves.
    const uint64_t nodes = QTE_CullTree_NodeCount(131072, 1024);
    EXPECT_EQ(nodes, 2396745u);
    EXPECT_EQ(QTE_CullTree_EffectiveMinNodeSize(131072, 1024, 16ull << 30), 1024);
    // With room for a few thousand nodes the minimum size doubles until the tree fits.
    const uint64_t budget = 1u << 20;
    const int raised = QTE_CullTree_EffectiveMinNodeSize(131072, 1024, budget);
    EXPECT_GT(raised, 1024);
    EXPECT_LT(QTE_CullTree_NodeCount(131072, raised) * sizeof(QTE_CullTreeNode), budget);
    EXPECT_GE(QTE_CullTree_NodeCount(131072, raised / 2) * sizeof(QTE_CullTreeNode), budget / 4);
    // A tiny minimum size on a huge world does not overflow the count.
    EXPECT_EQ(QTE_CullTree_NodeCount(1 << 30, 1), UINT64_MAX);
    EXPECT_GT(QTE_CullTree_EffectiveMinNodeSize(1 << 30, 1, 16ull << 30), 1);
}

TEST(CullTree, SmallBoxAtTheOriginIsListedInTheEightLeavesThatMeetThere)
{
    ValueScope scope(EditorOptions.m_iMinCullTreeNodeSize, 1024);
    auto root = MakeTree(8192);
    BoxObject brush(Vector(-10, -10, -10), Vector(10, 10, 10));
    QTE_CullTreeNode::InsertObject(root.get(), &brush);

    ASSERT_EQ(brush.m_HolderNodes.size(), 8u);
    for (QTE_CullTreeNode* leaf : brush.m_HolderNodes)
    {
        EXPECT_EQ(leaf->m_iChildCount, 0);
        EXPECT_EQ(leaf->m_Objects.count, 1u);
        // Each leaf has a corner at the origin.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_TRUE(leaf->m_Box.mins[axis] == 0.0f || leaf->m_Box.maxs[axis] == 0.0f);
    }
    EXPECT_EQ(root->m_iSubtreeCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(root->m_pChildren[i]->m_iSubtreeCount, 1);
    CheckCounts(root.get());

    // Inserting again changes nothing.
    QTE_CullTreeNode::InsertObject(root.get(), &brush);
    EXPECT_EQ(root->m_iSubtreeCount, 8);
    EXPECT_EQ(brush.m_HolderNodes.size(), 8u);
}

TEST(CullTree, BoxThatOnlyTouchesANodeIsNotListedThere)
{
    ValueScope scope(EditorOptions.m_iMinCullTreeNodeSize, 1024);
    auto root = MakeTree(8192);
    // Inside the leaf (0..1024)^3, its maxs on the planes x = y = z = 1024 of the neighbours' mins.
    BoxObject brush(Vector(10, 10, 10), Vector(1024, 1024, 1024));
    QTE_CullTreeNode::InsertObject(root.get(), &brush);
    ASSERT_EQ(brush.m_HolderNodes.size(), 1u);
    EXPECT_EQ(brush.m_HolderNodes[0]->m_Box.mins, Vector(0, 0, 0));
    EXPECT_EQ(root->m_iSubtreeCount, 1);

    // Outside the world cube: listed nowhere.
    BoxObject outside(Vector(5000, 0, 0), Vector(5100, 10, 10));
    QTE_CullTreeNode::InsertObject(root.get(), &outside);
    EXPECT_TRUE(outside.m_HolderNodes.empty());
    CheckCounts(root.get());
}

TEST(CullTree, ObjectWithoutBoundsIsListedInEveryLeaf)
{
    ValueScope scope(EditorOptions.m_iMinCullTreeNodeSize, 1024);
    auto root = MakeTree(8192);
    QTE_SelectableObject object;
    QTE_CullTreeNode::InsertObject(root.get(), &object);
    EXPECT_EQ(object.m_HolderNodes.size(), 512u);
    EXPECT_EQ(root->m_iSubtreeCount, 512);
    QTE_CullTree_UnlinkObject(&object);
    EXPECT_EQ(root->m_iSubtreeCount, 0);
}

TEST(CullTree, UnlinkAndRelinkRestoreEveryCountAlongEachPath)
{
    ValueScope scope(EditorOptions.m_iMinCullTreeNodeSize, 1024);
    auto root = MakeTree(8192);
    BoxObject a(Vector(-10, -10, -10), Vector(10, 10, 10));
    BoxObject b(Vector(-100, 5, 5), Vector(2000, 20, 20));
    BoxObject c(Vector(3100, 3100, 3100), Vector(3200, 3200, 3200));
    for (BoxObject* object : {&a, &b, &c})
        QTE_CullTreeNode::InsertObject(root.get(), object);
    const int before = root->m_iSubtreeCount;
    EXPECT_EQ(before, 8 + 3 + 1);
    CheckCounts(root.get());

    // Unlink from the middle of the leaf lists; the others keep their places.
    QTE_CullTree_UnlinkObject(&a);
    EXPECT_TRUE(a.m_HolderNodes.empty());
    EXPECT_EQ(root->m_iSubtreeCount, 4);
    CheckCounts(root.get());
    for (QTE_CullTreeNode* leaf : Leaves(root.get()))
        EXPECT_EQ(std::find(leaf->m_Objects.begin(), leaf->m_Objects.end(), &a), leaf->m_Objects.end());

    // Moved and relinked: listed where its new box lies.
    QTE_CullTreeNode::InsertObject(root.get(), &a);
    a.CentreBoundsOn(Vector(3150, 3150, 3150));
    QTE_CullTreeNode::RelinkObject(root.get(), &a);
    ASSERT_EQ(a.m_HolderNodes.size(), 1u);
    EXPECT_EQ(a.m_HolderNodes, c.m_HolderNodes);
    EXPECT_EQ(root->m_iSubtreeCount, 5);
    CheckCounts(root.get());

    for (BoxObject* object : {&a, &b, &c})
        QTE_CullTree_UnlinkObject(object);
    for (QTE_CullTreeNode* node : Nodes(root.get()))
    {
        EXPECT_EQ(node->m_iSubtreeCount, 0);
        EXPECT_EQ(node->m_Objects.count, 0u);
    }
}
