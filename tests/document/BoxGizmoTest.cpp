/*
 * Builds a map through DocumentFixture and checks the document's box gizmo: its handles are
 * entered in the object and gizmo-handle lists and taken out again when the box is deleted, and
 * Normalize orders each axis.
 */
#include "tests/document/DocumentFixture.h"

#include "document/BoxGizmo.h"
#include "document/EditorHandles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class BoxGizmoTest : public ::testing::Test, public DocumentFixture
{
};

} // namespace

TEST_F(BoxGizmoTest, NineHandlesJoinTheDocumentAndLeaveItWithTheBox)
{
    MakeMap();
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(box->m_iMode, QTE_BoxGizmo::MODE_RESIZE);
    // Counts taken before deleting, so the drop can be checked to be exactly HANDLE_COUNT in each
    // list.
    const uint32_t objects = document->m_Objects.count;
    const uint32_t gizmoHandles = document->m_GizmoHandles.count;
    std::vector<int32_t> ids;
    for (int i = 0; i < QTE_BoxGizmo::HANDLE_COUNT; ++i)
    {
        QTE_GizmoHandle* handle = box->m_Handles[i];
        EXPECT_EQ(handle->m_iIndex, i);
        EXPECT_EQ(handle->m_pOwner, box);
        // Hidden with the box, so that no click at the origin takes one.
        EXPECT_FALSE(handle->m_bVisible);
        EXPECT_TRUE(Lists(document->m_Objects, handle));
        EXPECT_TRUE(Lists(document->m_GizmoHandles, handle));
        ids.push_back(handle->m_iObjectId);
    }

    delete box;
    // The document's pointer is cleared, since the box it named is gone.
    document->m_pBoxGizmo = nullptr;
    EXPECT_EQ(document->m_Objects.count, objects - QTE_BoxGizmo::HANDLE_COUNT);
    EXPECT_EQ(document->m_GizmoHandles.count, gizmoHandles - QTE_BoxGizmo::HANDLE_COUNT);
    for (int32_t id : ids)
        EXPECT_EQ(document->FindObjectById(id), nullptr) << id;
}

TEST_F(BoxGizmoTest, NormalizeSwapsOnlyTheAxesWhereMinsIsAboveMaxs)
{
    MakeMap();
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    // x and z are reversed and y is already ordered, so only x and z swap.
    box->m_vMins = Vector(5, -1, 3);
    box->m_vMaxs = Vector(1, 2, -3);
    box->Normalize();
    EXPECT_EQ(box->m_vMins, Vector(1, -1, -3));
    EXPECT_EQ(box->m_vMaxs, Vector(5, 2, 3));
}
