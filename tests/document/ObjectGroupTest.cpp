/*
 * Checks how a named object group holds members, keeps its box, passes its colour on and selects
 * itself into a document. Members are plain stack boxes that the group records as pointers, so
 * every test keeps them alive for as long as the group is used. The selection tests fill the
 * document's selection list, its box gizmo and a recorded status bar, and read each back
 * afterwards. Whether groups are honoured at all depends on the editor option m_bIgnoreGroups,
 * which each selection test pins for its own duration.
 */
#include "document/ObjectGroup.h"

#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/StatusText.h"
#include "tests/document/BoxObject.h"
#include "tests/support/RecordingStatusBar.h"
#include "tests/support/ValueScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Counts the times it was picked, with the viewport it was picked in.
class PickedObject : public BoxObject
{
public:
    using BoxObject::BoxObject;
    std::vector<QTE_DocumentViewport*> picks;
    void OnSelect(QTE_DocumentViewport* viewport) override { picks.push_back(viewport); }
};

// Copies the document's selection into a vector so a whole list, in order, can be compared in one
// expectation.
std::vector<QTE_SelectableObject*> Selection(const QTE_Document& document)
{
    return {document.m_Selection.begin(), document.m_Selection.end()};
}

// A distinct address that only has to match what the members record in their picks.
auto* const VIEWPORT = reinterpret_cast<QTE_DocumentViewport*>(0x40);
} // namespace

TEST(ObjectGroup, NewGroupIsAnEmptyEditorObjectBeingBuilt)
{
    QTE_ObjectGroup group("Безымянная");
    EXPECT_STREQ(group.m_szName, "Безымянная");
    EXPECT_EQ(group.m_Objects.count, 0u);
    EXPECT_EQ(group.m_Objects.capacity, 1u);
    EXPECT_EQ(group.m_iIndexInDocument, -2);
    EXPECT_EQ(group.m_pDocument, nullptr);
    EXPECT_EQ(group.Classify(), SO_OBJECT_GROUP);
    EXPECT_EQ(group.Role(), RO_EDITOR_OBJECT);

    // A name longer than the field is cut.
    QTE_ObjectGroup longName(std::string(300, 'a').c_str());
    // A 300-character name keeps its first 255 characters.
    EXPECT_EQ(std::string(longName.m_szName), std::string(255, 'a'));
}

TEST(ObjectGroup, BoundsFollowTheMeanOfTheMemberCentresAndKeepTheirSize)
{
    QTE_ObjectGroup group("g");
    group.m_Bounds = {3, Vector(-1, -2, -3), Vector(1, 2, 3)};
    group.UpdateBounds(); // no members: stays
    EXPECT_EQ(group.m_Bounds.mins, Vector(-1, -2, -3));

    BoxObject a = BoxObject::Cube(Vector(0, 0, 0), 4.0f);
    BoxObject b = BoxObject::Cube(Vector(10, 0, 0), 1.0f);
    group.AddObject(&a);
    group.AddObject(&b);
    // The centre is the mean of the member centres: (0 + 10) / 2 = 5 on x.
    EXPECT_EQ(group.BoundsCentre(), Vector(5, 0, 0));
    // The size stays the preset 2 by 4 by 6, not the size of the cubes of 4 and 1.
    EXPECT_EQ(group.m_Bounds.maxs - group.m_Bounds.mins, Vector(2, 4, 6));

    // Moving a member changes nothing until the group is asked; fitting to a box re-centres.
    b.CentreBoundsOn(Vector(20, 6, 0));
    EXPECT_EQ(group.BoundsCentre(), Vector(5, 0, 0));
    group.FitToBox(nullptr, BBox{});
    // After the move the mean is ((0 + 20) / 2, (0 + 6) / 2, 0) = (10, 3, 0); the box passed in is
    // empty and its size is not taken.
    EXPECT_EQ(group.BoundsCentre(), Vector(10, 3, 0));
}

TEST(ObjectGroup, MembersTakeTheGroupColourAndLeaveWithoutMovingTheBox)
{
    QTE_ObjectGroup group("g");
    group.SetColor(Vector(1, 0, 0));
    BoxObject a = BoxObject::Cube(Vector(0, 0, 0), 1.0f);
    BoxObject b = BoxObject::Cube(Vector(10, 0, 0), 1.0f);
    BoxObject stranger = BoxObject::Cube(Vector(), 1.0f);
    group.AddObject(&a);
    group.AddObject(&b);
    group.AddObject(&a); // duplicates are not refused
    EXPECT_EQ(a.m_vColor, Vector(1, 0, 0));
    // The list now holds a, b, a.
    EXPECT_EQ(group.m_Objects.count, 3u);
    // The caller links members to the group.
    EXPECT_EQ(a.m_pParentGroup, nullptr);

    group.SetColor(Vector(0, 0, 1));
    EXPECT_EQ(b.m_vColor, Vector(0, 0, 1));
    EXPECT_EQ(group.m_vColor, Vector(0, 0, 1));

    const Vector centre = group.BoundsCentre();
    a.m_pParentGroup = &group;
    // Removal also clears the member's link to the group.
    EXPECT_TRUE(group.RemoveObject(&a));
    EXPECT_EQ(a.m_pParentGroup, nullptr);
    ASSERT_EQ(group.m_Objects.count, 2u);
    // Only the first a was taken from a, b, a, and what remains keeps its order.
    EXPECT_EQ(group.m_Objects[0], &b);
    EXPECT_EQ(group.m_Objects[1], &a);
    EXPECT_EQ(group.BoundsCentre(), centre);

    stranger.m_pParentGroup = &group;
    // An object that is not a member is refused, yet its link to the group is still cleared.
    EXPECT_FALSE(group.RemoveObject(&stranger));
    EXPECT_EQ(stranger.m_pParentGroup, nullptr);
    EXPECT_EQ(group.m_Objects.count, 2u);
}

TEST(ObjectGroup, SelectingAGroupSelectsItsMembersThenListsItself)
{
    // Groups select their members only while this option is false; the last test in this file
    // covers true.
    ValueScope options(EditorOptions.m_bIgnoreGroups, false);
    RecordingStatusBar status;
    QTE_Document document;
    QTE_ObjectGroup group("g");
    group.m_pDocument = &document;
    group.m_Bounds = {3, Vector(-1, -1, -1), Vector(1, 1, 1)};
    PickedObject a = PickedObject(Vector(-1, -1, -1), Vector(1, 1, 1));
    PickedObject b = PickedObject(Vector(9, -1, -1), Vector(11, 1, 1));
    group.AddObject(&a);
    group.AddObject(&b);
    // A member selected before stays where it is in the list.
    document.m_Selection.push_back(&b);

    group.OnSelect(VIEWPORT);

    // The member selected earlier keeps first place, the other member follows, and the group is
    // listed last although its own m_bSelected stays false.
    EXPECT_EQ(Selection(document), (std::vector<QTE_SelectableObject*>{&b, &a, &group}));
    EXPECT_TRUE(a.m_bSelected);
    EXPECT_TRUE(b.m_bSelected);
    EXPECT_FALSE(group.m_bSelected);
    EXPECT_EQ(a.picks, (std::vector<QTE_DocumentViewport*>{VIEWPORT}));
    EXPECT_EQ(b.picks, (std::vector<QTE_DocumentViewport*>{VIEWPORT}));
    QTE_BoxGizmo& gizmo = *document.m_pBoxGizmo;
    EXPECT_TRUE(gizmo.IsVisible());
    // The gizmo takes the group's 2-unit box centred on the mean of the members, (0 + 10) / 2 = 5,
    // so x runs from 4 to 6.
    EXPECT_EQ(gizmo.m_vMins, Vector(4, -1, -1));
    EXPECT_EQ(gizmo.m_vMaxs, Vector(6, 1, 1));
    // Panel 4 of the status bar gets one text with the number of direct members.
    EXPECT_EQ(status.texts, (std::vector<std::pair<int, std::string>>{{4, "Группа из 2 объектов"}}));

    // Selecting it again adds nothing.
    group.OnSelect(VIEWPORT);
    EXPECT_EQ(Selection(document).size(), 3u);
}

TEST(ObjectGroup, NestedGroupSelectedThroughItsParentPrintsNothing)
{
    ValueScope options(EditorOptions.m_bIgnoreGroups, false);
    RecordingStatusBar status;
    QTE_Document document;
    QTE_ObjectGroup outer("outer"), inner("inner");
    outer.m_pDocument = inner.m_pDocument = &document;
    BoxObject a = BoxObject::Cube(Vector(), 1.0f);
    BoxObject b = BoxObject::Cube(Vector(4, 0, 0), 1.0f);
    inner.AddObject(&a);
    inner.AddObject(&b);
    inner.m_pParentGroup = &outer;
    outer.AddObject(&inner);

    outer.OnSelect(VIEWPORT);

    // The nested group stands before its own members and the outer group comes last; the only
    // status text is the outer's, which counts its one direct member.
    EXPECT_EQ(Selection(document), (std::vector<QTE_SelectableObject*>{&inner, &a, &b, &outer}));
    EXPECT_TRUE(inner.m_bSelected);
    EXPECT_EQ(status.texts, (std::vector<std::pair<int, std::string>>{{4, "Группа из 1 объектов"}}));
}

TEST(ObjectGroup, IgnoredGroupsSelectNothing)
{
    ValueScope options(EditorOptions.m_bIgnoreGroups, true);
    RecordingStatusBar status;
    QTE_Document document;
    QTE_ObjectGroup group("g");
    group.m_pDocument = &document;
    BoxObject a = BoxObject::Cube(Vector(), 1.0f);
    group.AddObject(&a);

    group.OnSelect(VIEWPORT);

    // With groups ignored, nothing reaches the selection, the gizmo or the status bar.
    EXPECT_EQ(document.m_Selection.count, 0u);
    EXPECT_FALSE(a.m_bSelected);
    EXPECT_FALSE(document.m_pBoxGizmo->IsVisible());
    EXPECT_TRUE(status.texts.empty());
}
