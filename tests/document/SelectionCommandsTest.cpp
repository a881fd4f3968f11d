/*
 * Tests the document's selection commands: grouping, ungrouping, dissolving groups, selecting
 * inside the box gizmo, cloning by a grid step in a flat view, the status counts, and the undo and
 * redo of these steps. The fixture builds brushes, entities and groups in a document, and GroupOf
 * and SelectedNest drive the real grouping command to build nests. Checks go beyond each result to
 * the links left behind: parent groups, member lists, selection entries and colours. A stale
 * pointer to a deleted group would break the commands that walk the selection next. Messages are
 * compared with the exact console and status panel text.
 */
#include "core/ActiveDocument.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/ObjectAction.h"
#include "document/ObjectGroup.h"
#include "tests/document/EntityFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Expected group colours, indexed by the document's object counter modulo 11.
const Vector GROUP_COLORS[11] = {{1, 0, 0},
                                 {0, 1, 0},
                                 {0, 0, 1},
                                 {1, 0, 1},
                                 {0, 1, 1},
                                 {1, 1, 0},
                                 {216 / 255.0f, 222 / 255.0f, 26 / 255.0f},
                                 {94 / 255.0f, 15 / 255.0f, 139 / 255.0f},
                                 {141 / 255.0f, 205 / 255.0f, 193 / 255.0f},
                                 {211 / 255.0f, 227 / 255.0f, 151 / 255.0f},
                                 {235 / 255.0f, 110 / 255.0f, 68 / 255.0f}};

class SelectionCommandsTest : public ::testing::Test, public EntityDocumentFixture
{
protected:
    // A group of the objects, registered, as the grouping command leaves it.
    QTE_ObjectGroup* GroupOf(std::vector<QTE_SelectableObject*> members)
    {
        // The selection is cleared before and after, so each call groups exactly the given members
        // and leaves nothing selected for the caller.
        document->ResetSelection();
        for (QTE_SelectableObject* member : members)
            Select(member);
        document->MergeSelectionToGroup();
        document->ResetSelection();
        // The grouping command appends its new group, so the last entry is the one just made.
        return document->m_Groups[document->m_Groups.count - 1];
    }

    // Gives an empty string when nothing has been printed, so comparisons never read from an empty
    // list.
    std::string LastLine() const { return console.lines.empty() ? "" : console.lines.back(); }

    // Group inner of a and b, nested with c in group outer, which is selected.
    struct Nest
    {
        PlainBrush* a;
        PlainBrush* b;
        PlainBrush* c;
        QTE_ObjectGroup* inner;
        QTE_ObjectGroup* outer;
    };
    Nest SelectedNest()
    {
        Nest nest{AddBrush(), AddBrush(), AddBrush(), nullptr, nullptr};
        nest.inner = GroupOf({nest.a, nest.b});
        // c is grouped with a, which already belongs to inner, so the grouping command nests inner
        // whole inside outer.
        nest.outer = GroupOf({nest.c, nest.a});
        // Selecting outer through OnSelect puts its members and then the group itself into the
        // selection.
        nest.outer->OnSelect(nullptr);
        return nest;
    }
};
} // namespace

TEST_F(SelectionCommandsTest, GroupingNeedsTwoObjectsOutsideOneGroup)
{
    PlainBrush* a = AddBrush();
    PlainBrush* b = AddBrush();
    Select(a);
    // With a single object selected, the command only prints its message and creates nothing.
    document->MergeSelectionToGroup();
    EXPECT_EQ(LastLine(), "Для группировки необходимо выделить не менее двух обьектов!\n");
    EXPECT_EQ(document->m_Groups.count, 0u);

    QTE_ObjectGroup* group = GroupOf({a, b});
    group->OnSelect(nullptr);
    ASSERT_EQ(document->m_Selection.count, 3u) << "the members, then the group";
    // Every selected object already sits in this one group, so a second grouping is refused.
    document->MergeSelectionToGroup();
    EXPECT_EQ(LastLine(), "Обьекты уже состоят в одной группе\n");
    EXPECT_EQ(document->m_Groups.count, 1u);
}

TEST_F(SelectionCommandsTest, GroupingALooseBrushWithAGroupMemberNestsTheGroup)
{
    PlainBrush* a = AddBrush();
    PlainBrush* b = AddBrush();
    PlainBrush* loose = AddBrush();
    QTE_ObjectGroup* inner = GroupOf({a, b});

    Select(loose);
    // a stands for its whole group: the new group lists the loose brush and inner, not a itself.
    Select(a);
    document->MergeSelectionToGroup();

    ASSERT_EQ(document->m_Groups.count, 2u);
    QTE_ObjectGroup* outer = document->m_Groups[1];
    ASSERT_EQ(outer->m_Objects.count, 2u);
    EXPECT_EQ(outer->m_Objects[0], loose);
    EXPECT_EQ(outer->m_Objects[1], inner);
    EXPECT_EQ(inner->m_pParentGroup, outer);
    EXPECT_EQ(loose->m_pParentGroup, outer);
    EXPECT_EQ(loose->m_iGroupIndex, outer->m_iIndexInDocument);
    EXPECT_EQ(a->m_pParentGroup, inner);
    EXPECT_EQ(a->m_vColor, outer->m_vColor) << "the colour reaches the nested group's members";
    EXPECT_EQ(status.panels[4], "Группа из 2 объектов");
}

TEST_F(SelectionCommandsTest, ARegisteredGroupTakesTheNextIdAndTheColourAfterIt)
{
    // From counter k, the group takes id k + 1 and the counter ends at k + 2, whose remainder
    // picks the colour. For 20 that is id 21, counter 22, colour entry 0; for 24, entry 4; for 30,
    // entry 10.
    for (int32_t k : {20, 24, 30})
    {
        document->m_iLastObjectId = k;
        auto* group = new QTE_ObjectGroup("Безымянная");
        document->AddGroup(group);
        EXPECT_EQ(group->m_iObjectId, k + 1);
        EXPECT_EQ(group->m_vColor, GROUP_COLORS[(k + 2) % 11]);
        EXPECT_EQ(document->m_iLastObjectId, k + 2);
    }
}

TEST_F(SelectionCommandsTest, UngroupingATopLevelGroupFreesAndColoursEveryMember)
{
    PlainBrush* a = AddBrush();
    PlainBrush* b = AddBrush();
    QTE_ObjectGroup* group = GroupOf({a, b});
    group->OnSelect(nullptr);
    // The counter before ungrouping. Each freed member advances it once and takes the colour of
    // its new value: a gets entry (counter + 1) % 11, b gets entry (counter + 2) % 11.
    int32_t counter = document->m_iLastObjectId;

    document->Ungroup();

    EXPECT_EQ(document->m_Groups.count, 0u);
    EXPECT_EQ(a->m_pParentGroup, nullptr);
    EXPECT_EQ(b->m_pParentGroup, nullptr);
    EXPECT_EQ(a->m_vColor, GROUP_COLORS[(counter + 1) % 11]);
    EXPECT_EQ(b->m_vColor, GROUP_COLORS[(counter + 2) % 11]);
    // The deleted group left the selection, so the commands that walk it next are safe.
    EXPECT_EQ(document->m_Selection.count, 2u);
    EXPECT_EQ(status.panels[4], "2 объектов");
    // Both commands walk the selection; here they run over it once the group is gone.
    document->m_pBoxGizmo->FitToSelection();
    document->DeleteSelection();
    EXPECT_EQ(document->m_Selection.count, 0u);
}

TEST_F(SelectionCommandsTest, UngroupingANestedGroupDissolvesTheOuterOne)
{
    Nest nest = SelectedNest();

    // Only outer, the selected top-level group, is dissolved: inner becomes top-level with a still
    // in it, and c is freed.
    document->Ungroup();

    ASSERT_EQ(document->m_Groups.count, 1u);
    EXPECT_EQ(document->m_Groups[0], nest.inner);
    EXPECT_EQ(nest.inner->m_pParentGroup, nullptr);
    EXPECT_EQ(nest.a->m_pParentGroup, nest.inner);
    EXPECT_EQ(nest.c->m_pParentGroup, nullptr);
    for (QTE_SelectableObject* object : document->m_Selection)
        EXPECT_NE(object, static_cast<QTE_SelectableObject*>(nest.outer));
}

TEST_F(SelectionCommandsTest, DissolvingAGroupLeavesNoLinkToIt)
{
    Nest nest = SelectedNest();

    // Dissolves the nested group, not the selected outer one.
    EXPECT_TRUE(document->DissolveGroup(nest.inner));

    EXPECT_EQ(nest.a->m_pParentGroup, nullptr);
    ASSERT_EQ(nest.outer->m_Objects.count, 1u) << "the outer group no longer lists the deleted one";
    EXPECT_EQ(nest.outer->m_Objects[0], nest.c);
    for (QTE_SelectableObject* object : document->m_Selection)
        EXPECT_NE(object, static_cast<QTE_SelectableObject*>(nest.inner));
    // A null group is rejected with false.
    EXPECT_FALSE(document->DissolveGroup(nullptr));
    // UpdateBounds walks outer's members, so here it runs over the list that no longer holds
    // inner.
    nest.outer->UpdateBounds();
}

TEST_F(SelectionCommandsTest, BoxSelectionTakesTheWholeDepthButNeverTheWorldOrHandles)
{
    PlainBrush* deep = AddBrush(Vector(0, 0, 1000), Vector(16, 16, 1016));
    PlainBrush* outside = AddBrush(Vector(100, 100, 0), Vector(116, 116, 16));
    QTE_Entity* entity = AddPointEntity("info_player_start", Vector(8, 8, -500));
    // Worldspawn's bounds cover the whole box, so only its exclusion keeps it out of the
    // selection.
    document->m_pWorldspawn->m_Bounds = {3, Vector(-9999, -9999, -9999), Vector(9999, 9999, 9999)};
    // In mode 1 the box limits only x and y while the whole z range counts. The deep brush at z
    // 1000 and the entity at z -500 are taken although the box spans only 0 to 8 in z.
    viewWindow.first.mode = 1;
    document->m_pBoxGizmo->m_vMins = Vector(-32, -32, 0);
    document->m_pBoxGizmo->m_vMaxs = Vector(32, 32, 8);

    document->SelectInGizmoBox();

    std::vector<QTE_SelectableObject*> selected(document->m_Selection.begin(), document->m_Selection.end());
    // Selected in document order, brush then entity; the outside brush at 100 to 116 misses the x
    // and y range.
    EXPECT_EQ(selected, (std::vector<QTE_SelectableObject*>{deep, entity}));
    EXPECT_TRUE(deep->m_bSelected);
    EXPECT_FALSE(outside->m_bSelected);
    EXPECT_FALSE(document->m_pWorldspawn->m_bSelected);
    EXPECT_TRUE(document->m_pBoxGizmo->IsVisible());
    // The gizmo is refitted to what was taken: x and y cover both objects, and z reaches down past
    // the entity and up to the deep brush's top at 1016.
    EXPECT_EQ(document->m_pBoxGizmo->m_vMins, Vector(-8, -8, -536));
    EXPECT_EQ(document->m_pBoxGizmo->m_vMaxs, Vector(24, 24, 1016));
    EXPECT_EQ(status.panels[4], "2 объектов");

    // The step is undone and redone by ids.
    ASSERT_EQ(document->m_pHistory->m_UndoList.size(), 1u);
    document->m_pHistory->Undo();
    EXPECT_EQ(document->m_Selection.count, 0u);
    document->m_pHistory->Redo();
    EXPECT_EQ(document->m_Selection.count, 2u);
}

TEST_F(SelectionCommandsTest, BoxSelectionUsesTheViewUnderTheCursorAndSelectsGroupsWhole)
{
    PlainBrush* a = AddBrush(Vector(0, 0, 0), Vector(8, 8, 8));
    PlainBrush* b = AddBrush(Vector(500, 500, 500), Vector(508, 508, 508));
    QTE_ObjectGroup* group = GroupOf({a, b});
    ModeViewport side;
    side.mode = 3;
    // The viewport under the cursor is used rather than the fixture's first view.
    viewWindow.underCursor = &side;
    document->m_pBoxGizmo->m_vMins = Vector(-1000, -4, -4);
    // In mode 3, x is the ignored depth. The box misses a along x, yet a's y and z of 0 to 8
    // overlap -4 to 4, so a is taken.
    document->m_pBoxGizmo->m_vMaxs = Vector(-900, 4, 4);

    document->SelectInGizmoBox();

    std::vector<QTE_SelectableObject*> selected(document->m_Selection.begin(), document->m_Selection.end());
    // b lies far outside the box but is taken with its group, and the group follows its members in
    // the selection.
    EXPECT_EQ(selected, (std::vector<QTE_SelectableObject*>{a, b, group}));
    EXPECT_TRUE(b->m_bSelected);

    document->ResetSelection();
    document->m_pBoxGizmo->m_vMins = Vector(2000, 2000, 2000);
    document->m_pBoxGizmo->m_vMaxs = Vector(2010, 2010, 2010);
    document->SelectInGizmoBox();
    // A box that takes nothing hides the gizmo.
    EXPECT_FALSE(document->m_pBoxGizmo->IsVisible());
}

TEST_F(SelectionCommandsTest, CloningInAFlatViewMovesTheSelectionAndLeavesCopiesBehind)
{
    QTE_BrushObject* first = AddBoxBrush(Vector(0, 0, 0), Vector(32, 32, 32));
    QTE_BrushObject* second = AddBoxBrush(Vector(64, 0, 0), Vector(96, 32, 32));
    QTE_Entity* entity = AddPointEntity("light", Vector(0, 0, 200));
    Select(first);
    Select(second);
    Select(entity);
    Vector gizmoMins = document->m_pBoxGizmo->m_vMins;
    uint32_t objects = document->m_Objects.count;

    // Cloning needs a flat view under the cursor: with none, and with a viewport left at its
    // default mode, nothing is copied.
    document->CloneSelection();
    EXPECT_EQ(document->m_Objects.count, objects) << "no viewport under the cursor";
    ModeViewport perspective;
    viewWindow.underCursor = &perspective;
    document->CloneSelection();
    EXPECT_EQ(document->m_Objects.count, objects) << "a 3D view clones nothing";

    ModeViewport top;
    top.mode = 1;
    viewWindow.underCursor = &top;
    // In mode 1 the selection moves one grid step on x and y, 16 units by the results, and the
    // copies are appended at the old places.
    document->CloneSelection();

    ASSERT_EQ(document->m_Objects.count, objects + 3);
    EXPECT_EQ(first->m_Bounds.mins, Vector(16, 16, 0));
    EXPECT_EQ(second->m_Bounds.mins, Vector(80, 16, 0));
    EXPECT_EQ(entity->BoundsCentre(), Vector(16, 16, 200));
    // The copies fill the new slots from index objects on, in selection order.
    EXPECT_EQ(document->m_Objects[objects]->m_Bounds.mins, Vector(0, 0, 0)) << "the copy stays";
    EXPECT_EQ(document->m_Objects[objects + 1]->m_Bounds.mins, Vector(64, 0, 0));
    EXPECT_EQ(document->m_Objects[objects + 2]->BoundsCentre(), Vector(0, 0, 200));
    EXPECT_EQ(document->m_Entities.count, 3u);
    EXPECT_EQ(document->m_pBoxGizmo->m_vMins, gizmoMins + Vector(16, 16, 0));
    EXPECT_EQ(document->m_Selection.count, 3u);

    // One step: undo takes the copies away and the objects and the box back, redo does it again.
    QTE_HistoryTracker& history = *document->m_pHistory;
    ASSERT_FALSE(history.m_UndoList.empty());
    // Every action of the clone shares the first action's group id, so one undo reverts them all
    // together.
    const int32_t step = history.m_UndoList.front()->m_iGroupId;
    EXPECT_TRUE(std::all_of(history.m_UndoList.begin(), history.m_UndoList.end(),
                            [step](const QTE_ObjectAction* action) { return action->m_iGroupId == step; }));
    EXPECT_STREQ(history.m_UndoList.front()->Name(), "Клонирование");
    history.Undo();
    EXPECT_EQ(document->m_Objects.count, objects);
    EXPECT_EQ(document->m_Entities.count, 2u);
    EXPECT_EQ(first->m_Bounds.mins, Vector(0, 0, 0));
    EXPECT_EQ(second->m_Bounds.mins, Vector(64, 0, 0));
    EXPECT_EQ(entity->BoundsCentre(), Vector(0, 0, 200));
    EXPECT_EQ(document->m_pBoxGizmo->m_vMins, gizmoMins);
    history.Redo();
    ASSERT_EQ(document->m_Objects.count, objects + 3);
    EXPECT_EQ(first->m_Bounds.mins, Vector(16, 16, 0));
    EXPECT_EQ(entity->BoundsCentre(), Vector(16, 16, 200));
    EXPECT_EQ(document->m_Objects[objects]->m_Bounds.mins, Vector(0, 0, 0));
    EXPECT_EQ(document->m_pBoxGizmo->m_vMins, gizmoMins + Vector(16, 16, 0));
}

TEST_F(SelectionCommandsTest, CloningStopsAtAGroupedBrushButStillMovesTheBox)
{
    QTE_BrushObject* loose = AddBoxBrush(Vector(0, 0, 0), Vector(32, 32, 32));
    QTE_BrushObject* a = AddBoxBrush(Vector(64, 0, 0), Vector(96, 32, 32));
    QTE_BrushObject* b = AddBoxBrush(Vector(128, 0, 0), Vector(160, 32, 32));
    GroupOf({a, b});
    Select(loose);
    Select(a);
    Select(b);
    Vector gizmoMaxs = document->m_pBoxGizmo->m_vMaxs;
    uint32_t objects = document->m_Objects.count;
    ModeViewport front;
    front.mode = 2;
    viewWindow.underCursor = &front;
    viewWindow.gridStep = 8;

    document->CloneSelection();

    // Only the loose brush was copied; cloning stops at a, the first grouped brush in the
    // selection, and a stays where it was while the gizmo still moves.
    EXPECT_EQ(document->m_Objects.count, objects + 1);
    EXPECT_EQ(loose->m_Bounds.mins, Vector(8, 0, 8));
    EXPECT_EQ(a->m_Bounds.mins, Vector(64, 0, 0));
    EXPECT_EQ(document->m_pBoxGizmo->m_vMaxs, gizmoMaxs + Vector(8, 0, 8));
}

TEST_F(SelectionCommandsTest, StatusCountsNameBrushesAndEntities)
{
    AddBrush();
    AddBrush();
    AddPointEntity("light", Vector(0, 0, 0));
    // Writes the brush and entity totals into status panel 5.
    document->UpdateStatusCounts();
    EXPECT_EQ(status.panels[5], "2 брашей, 2 сущностей");
}

TEST_F(SelectionCommandsTest, CommandsFollowedByUndoAndRedoLeaveOnlyLiveObjectsSelected)
{
    // A selection entry is live while the document still lists it as an object or as a group;
    // anything else is a dangling pointer left by a command or by history.
    auto expectLive = [this](const char* step)
    {
        for (QTE_SelectableObject* object : document->m_Selection)
        {
            bool listed = std::find(document->m_Objects.begin(), document->m_Objects.end(), object) !=
                              document->m_Objects.end() ||
                          std::find(document->m_Groups.begin(), document->m_Groups.end(), object) !=
                              document->m_Groups.end();
            EXPECT_TRUE(listed) << step;
        }
    };
    QTE_HistoryTracker& history = *document->m_pHistory;
    // A nest with outer selected; Ungroup then dissolves outer and leaves its members selected.
    SelectedNest();
    document->Ungroup();
    expectLive("ungroup");
    viewWindow.first.mode = 1;
    document->m_pBoxGizmo->m_vMins = Vector(-64, -64, 0);
    document->m_pBoxGizmo->m_vMaxs = Vector(64, 64, 8);
    document->SelectInGizmoBox();
    expectLive("box selection");
    document->MergeSelectionToGroup();
    expectLive("grouping");
    document->DeleteSelection();
    EXPECT_EQ(document->m_Selection.count, 0u);
    // The undo list is unwound step by step, checking the selection after each, and then redone
    // forward the same way.
    for (const char* step : {"undo of the deletion", "undo of the box selection"})
    {
        history.Undo();
        expectLive(step);
    }
    for (const char* step : {"redo of the box selection", "redo of the deletion"})
    {
        history.Redo();
        expectLive(step);
    }
}

namespace
{
// A face as the face window lists it in the selection: it belongs to its brush, never to the document's
// own lists.
class ListedFace : public QTE_SelectableObject
{
public:
    // These two answers are all that mark it as a face, and the grouping command must leave such
    // entries out of any group.
    int Classify() override { return SO_MAP_FACE; }
    int Role() override { return RO_LEVEL_OBJECT; }
};
} // namespace

TEST_F(SelectionCommandsTest, GroupingLeavesFacesListedInTheSelectionOutOfEveryGroup)
{
    PlainBrush* a = AddBrush();
    PlainBrush* b = AddBrush();
    ListedFace first;
    ListedFace second;
    document->ResetSelection();
    // Pushed straight into the selection, without going through Select.
    document->m_Selection.push_back(&first);
    document->m_Selection.push_back(&second);

    // With only faces selected, no group is formed and the command returns false.
    EXPECT_FALSE(document->MergeSelectionToGroup());
    EXPECT_EQ(document->m_Groups.count, 0u);
    EXPECT_EQ(first.m_pParentGroup, nullptr);
    EXPECT_EQ(second.m_pParentGroup, nullptr);

    // Listed beside two brushes, the faces stay out of the group the brushes make; the group dissolved,
    // as its undo does, nothing points at it.
    document->m_Selection.push_back(a);
    document->m_Selection.push_back(b);
    // The group holds just a and b, two members; the faces are skipped.
    ASSERT_TRUE(document->MergeSelectionToGroup());
    ASSERT_EQ(document->m_Groups.count, 1u);
    EXPECT_EQ(document->m_Groups[0]->m_Objects.count, 2u);
    EXPECT_EQ(first.m_pParentGroup, nullptr);
    EXPECT_TRUE(document->DissolveGroup(document->m_Groups[0]));
    EXPECT_EQ(a->m_pParentGroup, nullptr);
    EXPECT_EQ(first.m_pParentGroup, nullptr);
    EXPECT_EQ(second.m_pParentGroup, nullptr);
    document->ResetSelection();
}

TEST_F(SelectionCommandsTest, ADissolvedGroupUnlinksEveryMemberItLists)
{
    QTE_ObjectGroup* group = GroupOf({AddBrush(), AddBrush()});
    ListedFace outsider;
    // Joined as grouping joins what the selection lists.
    outsider.m_pParentGroup = group;
    // Added by hand, so the group lists a member that is in none of the document's lists.
    group->AddObject(&outsider);
    // Dissolving must clear the link of every listed member, not only of document objects.
    EXPECT_TRUE(document->DissolveGroup(group));
    EXPECT_EQ(outsider.m_pParentGroup, nullptr);
}
