/*
 * Checks that undo and redo in the document's history bring objects back as they were and skip
 * objects that have vanished. The fixture builds a map in SetUp and adds box brushes with a
 * 64-texel texture. It finds brushes again by id, because the tests hold ids rather than pointers
 * across deletion. It groups objects by setting each member's parent group and group index before
 * adding the member to the group. The tests cover deleting a brush from a group, from a group that
 * has since gone, with no group and from a brush entity. They also cover a clip recorded as a
 * QTE_ReplaceAction, transform, selection and gizmo actions, and actions whose objects were
 * removed behind the history's back.
 */
#include "tests/document/BrushFixture.h"
#include "tests/document/DocumentFixture.h"
#include "tests/document/FaceFixture.h"

#include "document/BoxGizmo.h"
#include "document/BrushActions.h"
#include "document/BrushObject.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/ObjectGroup.h"
#include "document/ReplaceAction.h"
#include "document/SelectionActions.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class UndoActionsTest : public ::testing::Test, public DocumentFixture
{
protected:
    void SetUp() override { MakeMap(); }

    SizedTexture wall{"WALL", 64, 64};

    // The brush goes into the document, and the returned pointer is only for the test's use.
    QTE_BrushObject* AddBox(const Vector& mins, const Vector& maxs)
    {
        QTE_BrushObject* brush = BoxBrush(&wall.texture, mins, maxs).release();
        document->AddObject(brush);
        return brush;
    }
    QTE_BrushObject* Brush(int32_t id)
    {
        // Returns null both when no object has the id and when the object is not a brush, so one
        // null check after deletion covers both cases.
        QTE_SelectableObject* object = document->FindObjectById(id);
        return object && object->Classify() == SO_BRUSH ? static_cast<QTE_BrushObject*>(object) : nullptr;
    }
    QTE_ObjectGroup* AddGroupOf(std::initializer_list<QTE_SelectableObject*> members)
    {
        auto* group = new QTE_ObjectGroup("Группа");
        document->AddGroup(group);
        for (QTE_SelectableObject* member : members)
        {
            // The member's parent and group index are set by hand before AddObject. The group
            // index is the group's index in the document, which is 0 for the first group.
            member->m_pParentGroup = group;
            member->m_iGroupIndex = group->m_iIndexInDocument;
            group->AddObject(member);
        }
        return group;
    }
    QTE_HistoryTracker& History() { return *document->m_pHistory; }
};
} // namespace

TEST_F(UndoActionsTest, DeletedBrushReturnsIntoItsGroupAndLeavesItAgainOnRedo)
{
    QTE_BrushObject* kept = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* deleted = AddBox(Vector(32, 0, 0), Vector(48, 16, 16));
    // The brush is found again by this id after deletion and undo, not through the old pointer.
    const int32_t id = deleted->m_iObjectId;
    QTE_ObjectGroup* group = AddGroupOf({kept, deleted});
    Select(deleted);

    document->DeleteSelection();
    EXPECT_EQ(Brush(id), nullptr);
    EXPECT_EQ(group->m_Objects.count, 1u);
    EXPECT_EQ(document->m_Selection.count, 0u);
    // Deleting the only selected object empties the selection and hides the box gizmo.
    EXPECT_FALSE(document->m_pBoxGizmo->IsVisible());

    History().Undo();
    QTE_BrushObject* restored = Brush(id);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->m_pParentGroup, group);
    EXPECT_EQ(restored->m_iGroupIndex, group->m_iIndexInDocument);
    EXPECT_EQ(group->m_Objects.count, 2u);
    EXPECT_EQ(document->m_Groups.count, 1u);
    EXPECT_EQ(restored->m_Bounds.maxs, Vector(48, 16, 16));
    EXPECT_EQ(restored->m_HolderNodes.size(), 1u) << "back in the cull tree";

    History().Redo();
    EXPECT_EQ(Brush(id), nullptr);
    EXPECT_EQ(group->m_Objects.count, 1u);
}

TEST_F(UndoActionsTest, DeletedBrushOfAVanishedGroupGetsANewUnnamedGroupWithTheOldIndex)
{
    QTE_BrushObject* brush = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    const int32_t id = brush->m_iObjectId;
    QTE_ObjectGroup* group = AddGroupOf({brush});
    Select(brush);
    document->DeleteSelection();
    // The emptied group goes too.
    document->m_Groups.count = 0;
    delete group;

    History().Undo();
    QTE_BrushObject* restored = Brush(id);
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(document->m_Groups.count, 1u);
    QTE_ObjectGroup* recreated = document->m_Groups[0];
    EXPECT_STREQ(recreated->m_szName, "Безымянная");
    // The only group had index 0, so the recreated group takes index 0 again.
    EXPECT_EQ(recreated->m_iIndexInDocument, 0);
    EXPECT_EQ(restored->m_pParentGroup, recreated);
    EXPECT_EQ(recreated->m_Objects.count, 1u);
}

TEST_F(UndoActionsTest, DeletedLooseBrushReturnsWithoutGroup)
{
    QTE_BrushObject* brush = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    const int32_t id = brush->m_iObjectId;
    const Vector colour = brush->m_vColor;
    Select(brush);
    document->DeleteSelection();

    History().Undo();
    QTE_BrushObject* restored = Brush(id);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->m_iGroupIndex, -1);
    EXPECT_EQ(restored->m_pParentGroup, nullptr);
    EXPECT_EQ(restored->m_vColor, colour);
    EXPECT_EQ(document->m_Groups.count, 0u);
}

// The entity's only brush takes the entity with it, and undo brings both back, the brush in the entity.
TEST_F(UndoActionsTest, DeletedBrushOfABrushEntityReturnsIntoTheEntityNotIntoAGroup)
{
    auto* entity = new QTE_Entity;
    document->AddEntity(entity);
    const int32_t entityId = entity->m_iObjectId;
    const uint32_t entities = document->m_Entities.count;
    QTE_BrushObject* brush = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    const int32_t id = brush->m_iObjectId;
    // The entity acts as the brush's parent group, so undo must put the brush back into it rather
    // than into a group.
    brush->m_pParentGroup = entity;
    entity->AddObject(brush);
    Select(brush);
    document->DeleteSelection();
    // Deleting the entity's only brush takes the entity out of the document as well.
    EXPECT_EQ(document->m_Entities.count, entities - 1);

    History().Undo();
    QTE_BrushObject* restored = Brush(id);
    ASSERT_NE(restored, nullptr);
    ASSERT_NE(restored->m_pParentGroup, nullptr);
    EXPECT_EQ(restored->m_pParentGroup->m_iObjectId, entityId);
    EXPECT_EQ(restored->m_pParentGroup->m_Objects.count, 1u);
    EXPECT_EQ(document->m_Entities.count, entities);
    EXPECT_EQ(document->m_Groups.count, 0u);
}

TEST_F(UndoActionsTest, ClipUndoAndRedoKeepEveryId)
{
    QTE_BrushObject* source = AddBox(Vector(0, 0, 0), Vector(32, 16, 16));
    const int32_t sourceId = source->m_iObjectId;
    QTE_BrushObject* left = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* right = AddBox(Vector(16, 0, 0), Vector(32, 16, 16));
    const int32_t leftId = left->m_iObjectId;
    const int32_t rightId = right->m_iObjectId;

    auto clip = std::make_unique<QTE_ReplaceAction>("Разрезание");
    // The removal is recorded before RemoveObject, while the source is still in the document. The
    // pieces were already added by AddBox, so they are recorded as additions after the fact.
    clip->RecordRemoval(source);
    document->RemoveObject(source);
    clip->RecordAddition(left);
    clip->RecordAddition(right);
    // Push takes the action by move and places it on the document's history.
    QTE_ReplaceAction::Push(std::move(clip), document.get());
    Select(left);
    Select(right);

    History().Undo();
    EXPECT_EQ(Brush(leftId), nullptr);
    EXPECT_EQ(Brush(rightId), nullptr);
    ASSERT_NE(Brush(sourceId), nullptr);
    EXPECT_EQ(Brush(sourceId)->m_Bounds.maxs, Vector(32, 16, 16));
    EXPECT_EQ(document->m_Selection.count, 0u) << "removed pieces leave the selection";

    History().Redo();
    EXPECT_EQ(Brush(sourceId), nullptr);
    ASSERT_NE(Brush(leftId), nullptr);
    ASSERT_NE(Brush(rightId), nullptr);
    EXPECT_EQ(Brush(rightId)->m_Bounds.mins, Vector(16, 0, 0));
}

TEST_F(UndoActionsTest, ActionsWhoseObjectIsGoneAreSkipped)
{
    QTE_BrushObject* brush = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    // Begin/EndTransform around the move records one action, and the entity move pushed by hand
    // makes two.
    brush->BeginTransform();
    brush->Move(Vector(8, 0, 0));
    brush->EndTransform();
    auto* entity = new QTE_Entity;
    document->AddEntity(entity);
    auto* move = new QTE_EntityTransformAction;
    move->CaptureBefore(entity);
    entity->SetOrigin(Vector(64, 0, 0));
    move->CaptureAfter(entity);
    History().PushAction(move);
    // Objects removed behind the history's back.
    document->RemoveObject(brush);
    document->RemoveEntity(entity);

    History().Undo();
    History().Undo();
    // Both undos still run even though neither object is in the document, moving each action onto
    // the redo list; the two redos then move them back.
    EXPECT_EQ(History().m_RedoList.size(), 2u);
    History().Redo();
    History().Redo();
    EXPECT_EQ(History().m_UndoList.size(), 2u);
}

TEST_F(UndoActionsTest, BrushTransformUndoAndRedoReplaceTheFaces)
{
    QTE_BrushObject* brush = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    brush->BeginTransform();
    brush->Move(Vector(100, 0, 0));
    // Bounds are recalculated before EndTransform, so the state taken at the end holds the box
    // moved to x = 100.
    brush->CalcBounds();
    brush->EndTransform();

    History().Undo();
    EXPECT_EQ(brush->m_Bounds.mins, Vector(0, 0, 0));
    // Six faces remain after both undo and redo, so the faces are replaced rather than added to.
    EXPECT_EQ(brush->m_Faces.count, 6u);
    History().Redo();
    EXPECT_EQ(brush->m_Bounds.mins, Vector(100, 0, 0));
    EXPECT_EQ(brush->m_Faces.count, 6u);
}

TEST_F(UndoActionsTest, SelectionUndoSkipsObjectsDeletedSince)
{
    QTE_BrushObject* a = AddBox(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* b = AddBox(Vector(32, 0, 0), Vector(48, 16, 16));
    Select(a);
    Select(b);
    auto* select = new QTE_SelectAction;
    // Captured while a and b are both selected; a is removed only after the action is pushed.
    select->CaptureBefore(document.get());
    document->ClearSelection();
    select->CaptureAfter(document.get());
    History().PushAction(select);
    document->RemoveObject(a);

    History().Undo();
    ASSERT_EQ(document->m_Selection.count, 1u);
    // Undo restores b alone and also sets its selected flag.
    EXPECT_EQ(document->m_Selection[0], b);
    EXPECT_TRUE(b->m_bSelected);
    History().Redo();
    EXPECT_EQ(document->m_Selection.count, 0u);
}

TEST_F(UndoActionsTest, GizmoTrackerRestoresTheBoxAndItsVisibility)
{
    QTE_BoxGizmo* gizmo = document->m_pBoxGizmo;
    auto* tracker = new QTE_GizmoTracker;
    // The fresh gizmo is hidden and has a zero box; these are the values that undo must bring
    // back.
    tracker->CaptureBefore(gizmo);
    gizmo->m_vMins = Vector(-8, -8, -8);
    gizmo->m_vMaxs = Vector(8, 8, 8);
    gizmo->Show();
    tracker->CaptureAfter(gizmo);
    History().PushAction(tracker);

    History().Undo();
    EXPECT_FALSE(gizmo->IsVisible());
    EXPECT_EQ(gizmo->m_vMaxs, Vector(0, 0, 0));
    History().Redo();
    EXPECT_TRUE(gizmo->IsVisible());
    EXPECT_EQ(gizmo->m_vMaxs, Vector(8, 8, 8));
}
