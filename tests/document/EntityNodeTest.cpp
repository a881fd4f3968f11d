/*
 * Tests an entity node's sockets, its notices to the graph canvas, dragging by the title bar,
 * linking by mouse, and its row layout and growth. Each key gets one input and one output socket,
 * indexed by key position. RebuildSockets replaces them after the key list changes and tells a
 * placed node's canvas first. RecordingCanvas answers a set cursor point, keeps the dragged
 * socket, and records the notices it gets. AddKeys appends keys and rebuilds once, as class
 * binding does.
 */
#include "document/EntityNode.h"

#include "document/Entity.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A canvas that answers a set cursor point and records what nodes tell it.
struct RecordingCanvas : QTE_EntityGraphCanvas
{
    Vector cursor;
    // This holds what SetDraggedSocket was given, so the test can see whether a press started a
    // drag.
    QTE_EGSocket* dragged = nullptr;
    std::vector<QTE_EntityNode*> socketsGoing;
    std::vector<QTE_EntityNode*> destroyed;
    // The node's socket count when it said its sockets go: they must still be there.
    std::vector<uint32_t> socketsAtNotice;

    Vector CursorCanvasPoint() const override { return cursor; }
    QTE_EGSocket* DraggedSocket() const override { return dragged; }
    void SetDraggedSocket(QTE_EGSocket* socket) override { dragged = socket; }
    void NodeSocketsGoing(QTE_EntityNode* node) override
    {
        socketsGoing.push_back(node);
        // The input count is taken at notice time, to show whether the old sockets still existed
        // then.
        socketsAtNotice.push_back(node->inputs.count);
    }
    void NodeDestroyed(QTE_EntityNode* node) override { destroyed.push_back(node); }
};

// Keys, and the entity's node rebuilt for them as the class binding does.
void AddKeys(QTE_Entity& entity, int count)
{
    for (int i = 0; i < count; ++i)
        entity.AppendKey(("key" + std::to_string(i)).c_str(), "", nullptr);
    // One rebuild after all the keys gives the node a socket for each key.
    entity.m_pNode->RebuildSockets();
}
} // namespace

TEST(EntityNode, ANewNodeHasAnInputAndAnOutputPerKeyAndNoSize)
{
    QTE_Entity entity;
    for (const char* key : {"a", "b", "c"})
        entity.AppendKey(key, "", nullptr);
    // This node is made straight from the entity, apart from the one the entity holds, and starts
    // unplaced.
    QTE_EntityNode node(&entity);

    EXPECT_EQ(node.entity, &entity);
    EXPECT_EQ(node.gui, nullptr);
    EXPECT_FALSE(node.dragging);
    EXPECT_EQ(node.size, Vector(0, 0, 0));
    EXPECT_EQ(node.position, Vector(0, 0, 0));
    ASSERT_NE(node.titleBar, nullptr);
    EXPECT_EQ(node.titleBar->node, &node);
    ASSERT_EQ(node.inputs.count, 3u);
    ASSERT_EQ(node.outputs.count, 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(node.inputs[i]->isInput);
        EXPECT_FALSE(node.outputs[i]->isInput);
        EXPECT_EQ(node.inputs[i]->keyIndex, int(i));
        EXPECT_EQ(node.outputs[i]->keyIndex, int(i));
        EXPECT_EQ(node.inputs[i]->node, &node);
        EXPECT_EQ(node.outputs[i]->links.count, 0u);
    }
}

TEST(EntityNode, RebuildingTellsTheCanvasWhileTheOldSocketsStillExist)
{
    RecordingCanvas canvas;
    QTE_Entity entity;
    AddKeys(entity, 2);
    QTE_EntityNode& node = *entity.m_pNode;
    node.Place(&canvas);
    // A link from one of the node's own outputs, to show that rebuilding drops it.
    node.outputs[0]->links.push_back(node.inputs[1]);

    entity.AppendKey("added", "", nullptr);
    node.RebuildSockets();

    EXPECT_EQ(canvas.socketsGoing, std::vector<QTE_EntityNode*>{&node});
    // 2 is the input count before the added key; after the rebuild there are 3.
    EXPECT_EQ(canvas.socketsAtNotice, std::vector<uint32_t>{2u});
    EXPECT_EQ(node.inputs.count, 3u);
    EXPECT_EQ(node.outputs[0]->links.count, 0u) << "links from the node go with its sockets";
    // A rebuild notice is not a destruction notice.
    EXPECT_TRUE(canvas.destroyed.empty());
}

TEST(EntityNode, DestructionTellsItsCanvasAndAnUnplacedNodeTellsNothing)
{
    RecordingCanvas canvas;
    QTE_EntityNode* placed = nullptr;
    {
        QTE_Entity entity;
        AddKeys(entity, 1);
        placed = entity.m_pNode;
        placed->Place(&canvas);
        QTE_Entity unplaced;
        unplaced.m_pNode->RebuildSockets();
    }
    // AddKeys rebuilt before Place, so the one sockets notice and the destruction notice both come
    // from the block's end. The unplaced node sends neither, and placed is only compared as an
    // address.
    EXPECT_EQ(canvas.socketsGoing, std::vector<QTE_EntityNode*>{placed});
    EXPECT_EQ(canvas.destroyed, std::vector<QTE_EntityNode*>{placed});
}

TEST(EntityNode, PlacingPutsTheNodeAtTheEntitysOrigin)
{
    RecordingCanvas canvas;
    QTE_Entity entity;
    entity.SetOrigin(Vector(120, -40, 8));
    // The position is preset so the check shows that Place overrides it.
    entity.m_pNode->position = Vector(1, 2, 3);

    entity.m_pNode->Place(&canvas);

    EXPECT_EQ(entity.m_pNode->gui, &canvas);
    EXPECT_EQ(entity.m_pNode->position, Vector(120, -40, 8));
}

TEST(EntityNode, TheTitleBarDragsTheNodeFromWhereItWasTaken)
{
    RecordingCanvas canvas;
    QTE_Entity entity;
    QTE_EntityNode& node = *entity.m_pNode;
    node.Place(&canvas);
    node.position = Vector(100, 50, 0);
    canvas.cursor = Vector(130, 60, 0);

    node.titleBar->OnMouseDown();
    EXPECT_TRUE(node.dragging);
    // The offset is the cursor minus the position: 130 - 100 = 30 and 60 - 50 = 10.
    EXPECT_EQ(node.dragOffset, Vector(30, 10, 0));

    node.titleBar->OnMouseUp(false);
    EXPECT_FALSE(node.dragging) << "any release ends the drag";
}

TEST(EntityNode, ALinkGoesFromTheDraggedOutputToTheInputUnderTheCursor)
{
    RecordingCanvas canvas;
    QTE_Entity a, b;
    AddKeys(a, 2);
    AddKeys(b, 2);
    a.m_pNode->Place(&canvas);
    b.m_pNode->Place(&canvas);
    QTE_EGSocket* output = a.m_pNode->outputs[1];

    // A press on an input leaves the canvas with no dragged socket.
    a.m_pNode->inputs[0]->OnMouseDown();
    EXPECT_EQ(canvas.dragged, nullptr) << "an input starts no link";
    output->OnMouseDown();
    ASSERT_EQ(canvas.dragged, output);

    // A drop that is not under the cursor, or one on an output, adds no link.
    b.m_pNode->inputs[0]->OnMouseUp(false);
    b.m_pNode->outputs[0]->OnMouseUp(true);
    EXPECT_EQ(output->links.count, 0u) << "only an input under the cursor takes the link";

    // Drops keep linking while the drag is set, duplicates included.
    b.m_pNode->inputs[1]->OnMouseUp(true);
    b.m_pNode->inputs[1]->OnMouseUp(true);
    a.m_pNode->inputs[0]->OnMouseUp(true);
    ASSERT_EQ(output->links.count, 3u) << "a repeated drop links again; the own node's input links";
    EXPECT_EQ(output->links[0], b.m_pNode->inputs[1]);
    EXPECT_EQ(output->links[1], b.m_pNode->inputs[1]);
    EXPECT_EQ(output->links[2], a.m_pNode->inputs[0]);

    // Unlink removes every copy; it returns true only when it found one.
    EXPECT_TRUE(output->Unlink(b.m_pNode->inputs[1]));
    EXPECT_FALSE(output->Unlink(b.m_pNode->inputs[1]));
    ASSERT_EQ(output->links.count, 1u) << "every copy goes";
    EXPECT_EQ(output->links[0], a.m_pNode->inputs[0]);
}

TEST(EntityNode, SocketsAndLinkEndsSitOnTheKeysRows)
{
    QTE_Entity entity;
    AddKeys(entity, 3);
    QTE_EntityNode& node = *entity.m_pNode;
    node.position = Vector(10, 100, 0);
    node.size = Vector(200, 150, 0);

    // With the node at y 100, rows start 30 below it and are 20 apart, so row 2 sits at 170.
    EXPECT_FLOAT_EQ(node.RowY(0), 130.0f);
    EXPECT_FLOAT_EQ(node.RowY(2), 170.0f);
    Vector topLeft, bottomRight;
    // Row 2 is at 170, and an input socket spans x 10 to 38 and y 4 to 24 below its row. An output
    // spans from 30 to 2 left of the right edge at x 210.
    node.SocketQuad(*node.inputs[2], topLeft, bottomRight);
    EXPECT_EQ(topLeft, Vector(10, 174, 0));
    EXPECT_EQ(bottomRight, Vector(38, 194, 0));
    node.SocketQuad(*node.outputs[2], topLeft, bottomRight);
    EXPECT_EQ(topLeft, Vector(180, 174, 0));
    EXPECT_EQ(bottomRight, Vector(208, 194, 0));
    // Row 1 is at 150, and a link end sits 13 below its row, at 163. An output's end is 12 in from
    // the right edge and an input's is 15 in from the left.
    EXPECT_EQ(node.LinkPoint(*node.outputs[1]), Vector(198, 163, 0));
    EXPECT_EQ(node.LinkPoint(*node.inputs[1]), Vector(25, 163, 0));
}

TEST(EntityNode, TheNodeGrowsForItsTextAndRowsButNeverShrinks)
{
    struct Case
    {
        const char* what;
        Vector size;
        bool title;
        int key;
        int width;
        Vector expected;
    };
    // The 115 matches 50 widened by a tenth plus 60 for the sockets. With the node at y 40, row 0
    // takes the height to 90 and row 2 to 130, and a larger old size is kept in each case.
    const Case cases[] = {
        {"a wider title widens by a tenth", Vector(0, 0, 0), true, 0, 100, Vector(110, 0, 0)},
        {"a narrower title changes nothing", Vector(200, 0, 0), true, 0, 150, Vector(200, 0, 0)},
        {"a label keeps 60 for the sockets", Vector(100, 0, 0), false, 0, 50, Vector(115, 90, 0)},
        {"a short label only adds the row", Vector(300, 0, 0), false, 2, 50, Vector(300, 130, 0)},
        {"a tall node keeps its height", Vector(300, 500, 0), false, 1, 50, Vector(300, 500, 0)},
    };
    for (const Case& c : cases)
    {
        QTE_Entity entity;
        QTE_EntityNode& node = *entity.m_pNode;
        node.position = Vector(0, 40, 0);
        node.size = c.size;
        if (c.title)
            node.GrowForTitle(c.width);
        else
            node.GrowForKey(c.key, c.width);
        EXPECT_NEAR(node.size.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(node.size.y, c.expected.y, 1e-3) << c.what;
    }
}
