#include "document/CullTree.h"

#include "core/EditorOptions.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "document/RenderQue.h"
#include "tests/document/BoxObject.h"
#include "tests/document/QueuedObjects.h"
#include "tests/support/TopViewport.h"
#include "tests/support/ValueScope.h"

#include <gtest/gtest.h>

namespace
{
// A document with a cull tree over an 8192-unit world of 1024-unit leaves, drawing into the top view.
class CullTreeWalk : public testing::Test
{
protected:
    qte_game_cfg_s m_Config{};
    QTE_Document m_Document;
    // 2000 by 2000 pixels, its top left corner at (-500, 1500): it sees x and y from -500 to 1500, so the
    // leaves from -1024 to 2048 on both axes.
    TopViewport m_Viewport{2000, 2000, -500, 1500};
    ValueScope<int> m_MinSize{EditorOptions.m_iMinCullTreeNodeSize, 1024};

    CullTreeWalk()
    {
        m_Config.m_iGridSize = 8192;
        m_Document.m_pGameConfig = &m_Config;
        QTE_CullTree_Build(m_Document.m_pCullTree, &m_Document);
        m_Document.m_pCurrentViewport = &m_Viewport;
    }

    void Insert(BoxObject& object) { QTE_CullTreeNode::InsertObject(m_Document.m_pCullTree, &object); }

    // One viewport frame's walk with the view's frustum.
    void Frame(int kindFilter = SO_GENERIC)
    {
        ++m_Document.m_uFrameCounter;
        m_Viewport.frustum.Update();
        m_Document.RenderCullTree(m_Document.m_pCullTree, &m_Viewport.frustum, kindFilter);
    }
};
} // namespace

TEST_F(CullTreeWalk, BuildsTheTreeOverTheConfigurationsWorld)
{
    QTE_CullTreeNode* root = m_Document.m_pCullTree;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_Box.dims, 3);
    EXPECT_EQ(root->m_Box.mins, Vector(-4096, -4096, -4096));
    EXPECT_EQ(root->m_Box.maxs, Vector(4096, 4096, 4096));
    EXPECT_EQ(root->m_iChildCount, 8);
}

TEST_F(CullTreeWalk, ObjectInSeveralLeavesIsDrawnOncePerFrame)
{
    BoxObject object(Vector(-10, -10, -10), Vector(10, 10, 10));
    Insert(object);
    ASSERT_EQ(object.m_HolderNodes.size(), 8u);
    Frame();
    EXPECT_EQ(object.m_iDrawn, 1);
    EXPECT_EQ(object.m_uFrameStamp, m_Document.m_uFrameCounter);
    Frame();
    EXPECT_EQ(object.m_iDrawn, 2);
}

TEST_F(CullTreeWalk, LeavesTheFrustumRejectsAreNotVisited)
{
    BoxObject seen(Vector(100, 100, 100), Vector(200, 200, 200));
    BoxObject away(Vector(-3000, -3000, 0), Vector(-2900, -2900, 100));
    Insert(seen);
    Insert(away);
    Frame();
    EXPECT_EQ(seen.m_iDrawn, 1);
    EXPECT_EQ(away.m_iDrawn, 0);
    // Only the object of the visible leaf came to the per-object test.
    EXPECT_EQ(m_Viewport.frustum.m_iTestCount, 1);
}

TEST_F(CullTreeWalk, ObjectsOutsideTheViewInsideVisibleLeavesAreCulledOneByOne)
{
    // In the leaf from 1024 to 2048, which the view reaches, but beyond the view's edge at 1500.
    BoxObject beyond(Vector(1600, 1600, 0), Vector(1700, 1700, 10));
    Insert(beyond);
    Frame();
    EXPECT_EQ(beyond.m_iDrawn, 0);
    EXPECT_EQ(m_Viewport.frustum.m_iTestCount, 1);
}

TEST_F(CullTreeWalk, InvisibleObjectsAndOtherKindsAreSkipped)
{
    BoxObject brush = BoxObject::Cube(Vector(50, 50, 50), 5.0f);
    BoxObject other = BoxObject::Cube(Vector(60, 60, 60), 5.0f);
    BoxObject hidden = BoxObject::Cube(Vector(70, 70, 70), 5.0f);
    other.m_iKind = SO_GENERIC;
    hidden.m_bVisible = false;
    for (BoxObject* object : {&brush, &other, &hidden})
        Insert(*object);

    Frame(SO_BRUSH);
    EXPECT_EQ(brush.m_iDrawn, 1);
    EXPECT_EQ(other.m_iDrawn, 0);
    Frame(SO_GENERIC);
    EXPECT_EQ(brush.m_iDrawn, 2);
    EXPECT_EQ(other.m_iDrawn, 1);
    EXPECT_EQ(hidden.m_iDrawn, 0);
}

TEST_F(CullTreeWalk, RenderTypeOfTheViewportChoosesTheDrawing)
{
    BoxObject object = BoxObject::Cube(Vector(50, 50, 50), 5.0f);
    Insert(object);
    m_Viewport.renderType = QTE_DocumentViewport::RENDER_COLLISION;
    Frame();
    ASSERT_EQ(object.m_Calls.size(), 1u);
    EXPECT_STREQ(object.m_Calls[0], "shape");
}

TEST_F(CullTreeWalk, WorldEntityIsNeverRelinked)
{
    QTE_SelectableObject* world = m_Document.m_pWorldspawn;
    world->m_pDocument = &m_Document;
    QTE_CullTreeNode::RelinkObject(m_Document.m_pCullTree, world);
    EXPECT_TRUE(world->m_HolderNodes.empty());
    EXPECT_EQ(m_Document.m_pCullTree->m_iSubtreeCount, 0);
}

TEST_F(CullTreeWalk, PointEntitiesGoToTheRenderQueueAtTheirOrigin)
{
    QTE_Entity entity;
    entity.m_Bounds = {3, Vector(-16, -16, -16), Vector(16, 16, 16)};
    entity.SetOrigin(Vector(100, 200, 300));
    ASSERT_EQ(entity.PointKind(), QTE_Entity::POINT_ENTITY);
    QTE_CullTreeNode::InsertObject(m_Document.m_pCullTree, &entity);
    BoxObject brush = BoxObject::Cube(Vector(50, 50, 50), 5.0f);
    Insert(brush);

    // The entities-only walk of the light preview.
    Frame(SO_ENTITY);
    // The view's camera stands at the origin: the entity is 374.17 units away.
    const QTE_RenderQue& que = *m_Document.m_pRenderQue;
    ASSERT_EQ(QueuedObjects(que), std::vector<QTE_SelectableObject*>{&entity});
    ASSERT_NE(que.BucketHead(374), nullptr);
    EXPECT_EQ(que.BucketHead(374)->object, &entity);
    EXPECT_EQ(entity.m_uFrameStamp, m_Document.m_uFrameCounter);
    EXPECT_EQ(brush.m_iDrawn, 0);

    QTE_CullTree_UnlinkObject(&entity);
}
