// Hiding and showing, gizmo handles, redraw counters, the transform-handle pools and ray casts.
#include "tests/document/BrushFixture.h"
#include "tests/document/EntityFixture.h"

#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "document/RayCast.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct FourViewportWindow : ViewportWindow
{
    ModeViewport views[4];

    QTE_DocumentViewport* Viewport(int index) const override
    {
        return const_cast<ModeViewport*>(&views[index]);
    }
};

class VisibilityAndRaysTest : public ::testing::Test, public EntityDocumentFixture
{
protected:
    void SetUp() override { document->m_pWindow = &fourWindow; }

    // The ray from start through the point, cast into the document.
    qte_ray_cast_s Cast(const Vector& start, const Vector& through)
    {
        qte_ray_cast_s ray{};
        ray.start = start;
        ray.through = through;
        document->CastRay(&ray);
        return ray;
    }

    FourViewportWindow fourWindow;
};
} // namespace

TEST_F(VisibilityAndRaysTest, HidingTheSelectedOrTheUnselectedAndShowingAllAgain)
{
    QTE_BrushObject* selected = AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* other = AddBoxBrush(Vector(32, 0, 0), Vector(48, 16, 16));
    Select(selected);

    fourWindow.redraws = 0;
    document->HideObjects(true);
    EXPECT_TRUE(selected->m_bVisible);
    EXPECT_FALSE(other->m_bVisible);
    EXPECT_TRUE(selected->m_bSelected);
    EXPECT_GT(fourWindow.redraws, 0);

    document->ShowAllObjects();
    EXPECT_TRUE(other->m_bVisible);

    fourWindow.redraws = 0;
    document->HideObjects(false);
    EXPECT_FALSE(selected->m_bVisible);
    EXPECT_TRUE(other->m_bVisible);
    EXPECT_FALSE(selected->m_bSelected);
    EXPECT_EQ(document->m_Selection.count, 0u);
    EXPECT_FALSE(document->m_pBoxGizmo->IsVisible());
    EXPECT_GT(fourWindow.redraws, 0);

    std::vector<bool> editorVisibility;
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Role() == RO_EDITOR_OBJECT)
            editorVisibility.push_back(object->m_bVisible);
    }
    document->ShowAllObjects();
    EXPECT_TRUE(selected->m_bVisible);
    size_t i = 0;
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Role() == RO_EDITOR_OBJECT)
            EXPECT_EQ(object->m_bVisible, editorVisibility[i++]) << "editor object " << object->m_iObjectId;
    }
    EXPECT_FALSE(document->m_pWorldspawn->m_bVisible);
}

TEST_F(VisibilityAndRaysTest, DeselectingGizmoHandlesEndsTheHandleDragAsOneStep)
{
    QTE_BrushObject* brush = AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    Select(brush);
    brush->BeginTransform();
    brush->Move(Vector(8, 0, 0));
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    box->m_pActiveHandle = box->m_Handles[4];
    box->m_bDragging = true;
    for (QTE_SelectableObject* handle : document->m_GizmoHandles)
        handle->m_bSelected = true;
    ASSERT_FALSE(document->m_GizmoHandles.count == 0);
    const size_t actions = document->m_pHistory->m_UndoList.size();

    document->DeselectGizmoHandles();

    EXPECT_FALSE(box->m_bDragging);
    EXPECT_EQ(box->m_pActiveHandle, nullptr);
    for (QTE_SelectableObject* handle : document->m_GizmoHandles)
        EXPECT_FALSE(handle->m_bSelected);
    EXPECT_EQ(document->m_pHistory->m_UndoList.size(), actions + 1);
    document->m_pHistory->Undo();
    EXPECT_EQ(brush->m_Bounds.mins, Vector(0, 0, 0));

    // Without a drag nothing is recorded.
    document->DeselectGizmoHandles();
    EXPECT_EQ(document->m_pHistory->m_RedoList.size(), 1u);
}

TEST_F(VisibilityAndRaysTest, RedrawCountersGenericAndTransformHandles)
{
    document->SetViewportsRedraw(3);
    for (const ModeViewport& view : fourWindow.views)
        EXPECT_EQ(view.m_iRedrawCounter, 3);

    for (QTE_SelectableObject* handle : document->m_pGenericHandles)
        handle->m_bVisible = true;
    document->HideGenericHandles();
    for (QTE_SelectableObject* handle : document->m_pGenericHandles)
        EXPECT_FALSE(handle->m_bVisible);

    // The edge pool ends at its size like the vertex pool, and both start again each frame.
    for (int i = 0; i < QTE_Document::TRANSFORM_HANDLES; ++i)
    {
        QTE_SelectableObject* handle = document->AllocETHandle(Vector(static_cast<float>(i), 0, 0));
        ASSERT_EQ(handle, document->m_pEdgeHandles[i]);
        handle->m_bVisible = true;
    }
    EXPECT_EQ(document->AllocETHandle(Vector()), nullptr);
    document->ResetTransformHandles();
    // What the last frame placed shows no more until a brush places it again.
    for (QTE_SelectableObject* handle : document->m_pEdgeHandles)
        EXPECT_FALSE(handle->m_bVisible);
    EXPECT_EQ(document->AllocETHandle(Vector(1, 2, 3)), document->m_pEdgeHandles[0]);
    EXPECT_EQ(document->AllocVTHandle(Vector(1, 2, 3)), document->m_pVertexHandles[0]);
    EXPECT_EQ(document->m_pVertexHandles[0]->BoundsCentre(), Vector(1, 2, 3));

    document->m_pVertexHandles[5]->m_bVisible = true;
    document->HideTransformHandles();
    for (int i = 0; i < QTE_Document::TRANSFORM_HANDLES; ++i)
    {
        EXPECT_FALSE(document->m_pVertexHandles[i]->m_bVisible);
        EXPECT_FALSE(document->m_pEdgeHandles[i]->m_bVisible);
    }
}

TEST_F(VisibilityAndRaysTest, RaysFindTheNearestFaceThroughTheCullTree)
{
    QTE_BrushObject* brush = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    ASSERT_FALSE(brush->m_HolderNodes.empty());

    struct Case
    {
        const char* name;
        Vector start, through;
        Vector normal;
        Vector hit;
    };
    // Every start lies in another cull-tree leaf than the brush; the axis-parallel rays have two zero
    // direction components.
    const Case cases[] = {
        {"straight down onto the top", Vector(32, 32, 2000), Vector(32, 32, 1000), Vector(0, 0, 1),
         Vector(32, 32, 64)},
        {"along x onto a side", Vector(-2000, 16, 48), Vector(0, 16, 48), Vector(-1, 0, 0),
         Vector(0, 16, 48)},
        {"start and through equal: up onto the bottom", Vector(10, 20, -3000), Vector(10, 20, -3000),
         Vector(0, 0, -1), Vector(10, 20, 0)},
        {"slanted", Vector(-1000, 32, 1032), Vector(0, 32, 32), Vector(-1, 0, 0), Vector(0, 32, 32)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        qte_ray_cast_s ray = Cast(c.start, c.through);
        ASSERT_NE(ray.bestFace, nullptr);
        EXPECT_EQ(ray.bestFace->m_pOwner, brush);
        EXPECT_EQ(ray.bestFace->m_Plane.normal, c.normal);
        EXPECT_NEAR(ray.hitPoint.x, c.hit.x, 0.01f);
        EXPECT_NEAR(ray.hitPoint.y, c.hit.y, 0.01f);
        EXPECT_NEAR(ray.hitPoint.z, c.hit.z, 0.01f);
        EXPECT_EQ(ray.origin, c.start);
        for (int axis = 0; axis < 3; ++axis)
        {
            float d = ray.direction[axis];
            EXPECT_EQ(ray.inverse[axis], d == 0.0f ? 0.0f : 1.0f / d);
            EXPECT_EQ(ray.sign[axis], ray.inverse[axis] < 0.0f ? 1 : 0);
        }
    }

    qte_ray_cast_s still = Cast(Vector(1, 2, 3), Vector(1, 2, 3));
    EXPECT_EQ(still.direction, Vector(0, 0, 1));

    qte_ray_cast_s miss = Cast(Vector(500, 500, 2000), Vector(500, 500, 0));
    EXPECT_EQ(miss.bestFace, nullptr);
    EXPECT_EQ(miss.bestDistance, 1e9f);
    EXPECT_EQ(miss.hitPoint, Vector(500, 500, 2000 - 1e9f));

    // Behind the start there is nothing to hit.
    qte_ray_cast_s away = Cast(Vector(32, 32, 2000), Vector(32, 32, 3000));
    EXPECT_EQ(away.bestFace, nullptr);
}
