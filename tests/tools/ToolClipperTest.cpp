// The clipper in the document window's views: a line dragged out in the XY view between the document's
// two line ends, the live preview in its three modes, Enter as one undo step, Esc.
#include "tools/ToolClipper.h"

#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/ObjectGroup.h"
#include "tests/support/ToolKeys.h"
#include "tests/tools/ToolWindow.h"
#include "tools/ToolSelect.h"

#include <QImage>
#include <algorithm>
#include <set>
#include <vector>

namespace
{
constexpr uint8_t KEY_X = 88;

// A solid class for the brush entities the cuts meet; it outlives every document of the tests.
QTE_ObjectClassDescriptor* WallClass()
{
    static QTE_ObjectClassDescriptor wall;
    QTE_BoundedCopy(wall.m_szName, sizeof(wall.m_szName), "func_wall");
    wall.m_iKind = CK_SOLID;
    return &wall;
}

bool Red(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool White(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

class ClipperTest : public ToolWindowTest
{
protected:
    ClipperTest()
    {
        QTE_ClearToolRegistry();
        QTE_RegisterTool(new AnsweringTool<QTE_ToolSelect>(&answer));
        clipper = new AnsweringTool<QTE_ToolClipper>(&answer);
        QTE_RegisterTool(clipper);
        tool = clipper;
        cube = AddBrush(Vector(0, 0, 16), Vector(64, 64, 32));
    }
    ~ClipperTest() override
    {
        window.m_pActiveTool = nullptr;
        QTE_ShutdownTools();
    }

    void Select(QTE_SelectableObject* object)
    {
        object->m_bSelected = true;
        document.m_Selection.push_back(object);
    }
    void Activate() { window.SetTool(QTE_ToolClipper::ID); }
    // The cube and the brush made the map's one brush entity, then let go; null if it was not made.
    QTE_Entity* WallOfCubeAnd(QTE_BrushObject* second)
    {
        Select(cube);
        Select(second);
        document.TurnSelectionToBrushEntity(WallClass());
        QTE_Entity* entity = document.m_Entities.count == 1 ? document.m_Entities[0] : nullptr;
        document.ClearSelection();
        return entity;
    }
    // The line x = 32 from the bottom to the top of the XY view, the second end dragged out live.
    void DragLineAtX32()
    {
        MoveTo(VIEW_XY, Vector(32, -96, 0));
        Press(0);
        Frame(VIEW_XY);
        MoveTo(VIEW_XY, Vector(32, 160, 0));
        Frame(VIEW_XY);
        Release(0);
    }
    // The brushes of the map, in the object list's order.
    std::vector<QTE_BrushObject*> Brushes() const
    {
        std::vector<QTE_BrushObject*> brushes;
        for (QTE_SelectableObject* object : document.m_Objects)
        {
            if (object->Classify() == SO_BRUSH)
                brushes.push_back(static_cast<QTE_BrushObject*>(object));
        }
        return brushes;
    }
    // Rows, for y from 8 to 56, where the XY view shows red or white within a pixel of the column at
    // world x: lines may land on either neighbour of the rounded pixel.
    std::pair<int, int> RedAndWhiteAlong(const QImage& frame, float x)
    {
        int red = 0, white = 0;
        for (int y = 8; y <= 56; ++y)
        {
            const QPoint pixel = Pixel(VIEW_XY, Vector(x, static_cast<float>(y), 0));
            bool rowRed = false, rowWhite = false;
            for (int dx = -1; dx <= 1; ++dx)
            {
                const QRgb shown = frame.pixel(pixel + QPoint(dx, 0));
                rowRed = rowRed || Red(shown);
                rowWhite = rowWhite || White(shown);
            }
            red += rowRed;
            white += rowWhite;
        }
        return {red, white};
    }

    // The ids of a group's or brush entity's members, each a live brush of the map.
    std::set<int32_t> LiveMemberIds(const QTE_ObjectGroup* owner) const
    {
        const std::vector<QTE_BrushObject*> brushes = Brushes();
        std::set<int32_t> ids;
        for (QTE_SelectableObject* member : owner->m_Objects)
        {
            EXPECT_NE(std::find(brushes.begin(), brushes.end(), member), brushes.end());
            EXPECT_EQ(member->m_pParentGroup, owner);
            ids.insert(member->m_iObjectId);
        }
        return ids;
    }

    QTE_ToolClipper* clipper;
    QTE_BrushObject* cube;
};
} // namespace

TEST_F(ClipperTest, ADragSplitsTheSelectionLiveAndXCyclesWhichSideIsDiscardedRedAndStippled)
{
    Select(cube);
    Activate();
    EXPECT_FALSE(cube->m_bVisible);
    EXPECT_EQ(clipper->m_iPreviewMode, 3);

    DragLineAtX32();
    ASSERT_EQ(clipper->m_FrontPieces.count, 1u);
    ASSERT_EQ(clipper->m_BackPieces.count, 1u);
    // The plane's normal is the view's depth axis crossed with the line: the front is the left side.
    clipper->m_FrontPieces[0]->CalcBounds();
    clipper->m_BackPieces[0]->CalcBounds();
    EXPECT_EQ(clipper->m_FrontPieces[0]->m_Bounds.maxs.x, 32.0f);
    EXPECT_EQ(clipper->m_BackPieces[0]->m_Bounds.mins.x, 32.0f);

    const struct
    {
        int mode;
        bool leftRed;
        bool rightRed;
    } steps[] = {{1, true, false}, {2, false, true}, {3, false, false}};
    for (const auto& step : steps)
    {
        EXPECT_TRUE(Key(KEY_X));
        EXPECT_EQ(clipper->m_iPreviewMode, step.mode);
        const QImage frame = Frame(VIEW_XY);
        const auto [leftRed, leftWhite] = RedAndWhiteAlong(frame, 0);
        const auto [rightRed, rightWhite] = RedAndWhiteAlong(frame, 64);
        if (step.leftRed)
        {
            // Stippled: runs of red with gaps.
            EXPECT_GT(leftRed, 5) << step.mode;
            EXPECT_LT(leftRed, 45) << step.mode;
            EXPECT_EQ(leftWhite, 0) << step.mode;
        }
        else
        {
            EXPECT_EQ(leftRed, 0) << step.mode;
            EXPECT_GT(leftWhite, 40) << step.mode;
        }
        if (step.rightRed)
        {
            EXPECT_GT(rightRed, 5) << step.mode;
            EXPECT_LT(rightRed, 45) << step.mode;
        }
        else
        {
            EXPECT_EQ(rightRed, 0) << step.mode;
            EXPECT_GT(rightWhite, 40) << step.mode;
        }
    }
}

TEST_F(ClipperTest, EnterInModeOneLeavesTheBackPieceAsOneStepThatUndoAndRedoFollow)
{
    Select(cube);
    Activate();
    DragLineAtX32();
    Key(KEY_X);
    const size_t records = UndoCount();
    EXPECT_TRUE(Key(KEY_ENTER));

    std::vector<QTE_BrushObject*> brushes = Brushes();
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0]->m_Bounds.mins, Vector(32, 0, 16));
    EXPECT_EQ(brushes[0]->m_Bounds.maxs, Vector(64, 64, 32));
    EXPECT_FALSE(brushes[0]->m_bSelected);
    EXPECT_EQ(UndoCount(), records + 1);
    EXPECT_EQ(LastUndoName(), "Разрезание");
    EXPECT_EQ(clipper->m_FrontPieces.count + clipper->m_BackPieces.count, 0u);

    document.m_pHistory->Undo();
    brushes = Brushes();
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0]->m_Bounds.mins, Vector(0, 0, 16));
    EXPECT_EQ(brushes[0]->m_Bounds.maxs, Vector(64, 64, 32));

    document.m_pHistory->Redo();
    brushes = Brushes();
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0]->m_Bounds.mins, Vector(32, 0, 16));
}

TEST_F(ClipperTest, EnterInModeThreeReplacesEachSelectedBrushByBothPieces)
{
    QTE_BrushObject* other = AddBrush(Vector(0, 128, 16), Vector(64, 144, 32));
    QTE_BrushObject* untouched = AddBrush(Vector(200, 0, 16), Vector(264, 64, 32));
    Select(cube);
    Select(other);
    Activate();
    DragLineAtX32();
    Key(KEY_ENTER);

    const std::vector<QTE_BrushObject*> brushes = Brushes();
    ASSERT_EQ(brushes.size(), 5u);
    EXPECT_EQ(brushes[0], untouched);
    int halves = 0;
    for (size_t i = 1; i < brushes.size(); ++i)
        halves += brushes[i]->m_Bounds.maxs.x - brushes[i]->m_Bounds.mins.x == 32.0f;
    EXPECT_EQ(halves, 4);
}

TEST_F(ClipperTest, EscChangesNothingAndTheSelectToolTakesOverWithTheSelectionShown)
{
    Select(cube);
    Activate();
    DragLineAtX32();
    const size_t records = UndoCount();
    EXPECT_TRUE(Key(KEY_ESCAPE));
    EXPECT_EQ(window.ActiveToolId(), QTE_ToolSelect::ID);
    EXPECT_TRUE(cube->m_bVisible);
    EXPECT_TRUE(cube->m_bSelected);
    EXPECT_EQ(Brushes(), std::vector<QTE_BrushObject*>{cube});
    EXPECT_EQ(UndoCount(), records);
    EXPECT_FALSE(document.m_pGenericHandles[0]->m_bVisible);
    EXPECT_FALSE(document.m_pGenericHandles[1]->m_bVisible);
}

TEST_F(ClipperTest, EscAsksEveryViewForAFrameWithoutWaitingForTheMouse)
{
    Select(cube);
    Activate();
    DragLineAtX32();
    // Every view has drawn what it was asked for: the heartbeat has nothing left to draw.
    document.SetViewportsRedraw(0);
    EXPECT_TRUE(Key(KEY_ESCAPE));
    // The brush the clipper hid shows again, the line and its pieces go: every view draws anew.
    for (const auto& viewport : window.m_pViewports)
        EXPECT_GT(viewport->m_iRedrawCounter, 0) << viewport->m_iViewMode;
}

TEST_F(ClipperTest, EnterAfterAClickWithoutADragCutsNothingAndRecordsNothing)
{
    Select(cube);
    Activate();
    Click(VIEW_XY, Vector(32, -96, 0));
    EXPECT_EQ(clipper->m_FrontPieces.count + clipper->m_BackPieces.count, 0u) << "a point spans no plane";
    const size_t records = UndoCount();
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_EQ(Brushes(), std::vector<QTE_BrushObject*>{cube});
    EXPECT_EQ(UndoCount(), records);
}

TEST_F(ClipperTest, AGroupPickedWhileTheToolIsActiveIsCutToo)
{
    QTE_BrushObject* a = AddBrush(Vector(0, 128, 16), Vector(64, 144, 32));
    QTE_BrushObject* b = AddBrush(Vector(0, 192, 16), Vector(64, 208, 32));
    QTE_SelectableObject* members[] = {a, b};
    document.GroupObjects(members, 2);
    Select(cube);
    Activate();
    DragLineAtX32();
    // A click on a member's outline picks its group.
    Click(VIEW_XY, Vector(0, 136, 0));
    ASSERT_TRUE(a->m_bSelected);
    ASSERT_TRUE(b->m_bSelected);
    Key(KEY_ENTER);

    const std::vector<QTE_BrushObject*> brushes = Brushes();
    ASSERT_EQ(brushes.size(), 6u);
    for (QTE_BrushObject* piece : brushes)
        EXPECT_EQ(piece->m_Bounds.maxs.x - piece->m_Bounds.mins.x, 32.0f);
    // Undo puts back the three brushes whole.
    document.m_pHistory->Undo();
    EXPECT_EQ(Brushes().size(), 3u);
}

TEST_F(ClipperTest, ASelectedEntityIsShownAgainAndUnselectedAfterEnter)
{
    auto* entity = new QTE_Entity;
    entity->SetOrigin(Vector(200, 200, 24));
    document.AddEntity(entity);
    Select(cube);
    Select(entity);
    Activate();
    ASSERT_FALSE(entity->m_bVisible);
    DragLineAtX32();
    Key(KEY_ENTER);

    // The entity was hidden only for the preview; the cut leaves nothing selected.
    EXPECT_TRUE(entity->m_bVisible);
    EXPECT_FALSE(entity->m_bSelected);
    EXPECT_EQ(document.m_Selection.count, 0u);
    Key(KEY_ESCAPE);
    EXPECT_EQ(window.ActiveToolId(), QTE_ToolSelect::ID);
    EXPECT_TRUE(entity->m_bVisible);
    EXPECT_EQ(Brushes().size(), 2u);
}

TEST_F(ClipperTest, ABrushOfABrushEntityIsCutWithoutTheEntityKeepingTheCutBrush)
{
    QTE_BrushObject* second = AddBrush(Vector(0, 128, 16), Vector(64, 144, 32));
    QTE_Entity* entity = WallOfCubeAnd(second);
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(entity->m_Objects.count, 2u);

    Activate();
    DragLineAtX32();
    // A click on a member's outline picks the whole entity.
    Click(VIEW_XY, Vector(0, 8, 0));
    ASSERT_TRUE(cube->m_bSelected);
    ASSERT_TRUE(second->m_bSelected);
    const size_t records = UndoCount();
    Key(KEY_ENTER);
    EXPECT_EQ(UndoCount(), records + 1);

    // Every member the entity lists is a live brush of the map: the cut ones are gone from it.
    const std::vector<QTE_BrushObject*> brushes = Brushes();
    EXPECT_EQ(brushes.size(), 4u);
    for (QTE_SelectableObject* member : entity->m_Objects)
        EXPECT_NE(std::find(brushes.begin(), brushes.end(), member), brushes.end());
    for (QTE_BrushObject* piece : brushes)
        EXPECT_EQ(piece->m_Bounds.maxs.x - piece->m_Bounds.mins.x, 32.0f);

    // Whatever walks the entity's members or the map's brushes runs over live objects only.
    for (int view = VIEW_3D; view <= VIEW_YZ; ++view)
        Frame(view);
    entity->UpdateBounds();
    document.m_pHistory->Undo();
    EXPECT_EQ(Brushes().size(), 2u);
    document.m_pHistory->Redo();
    EXPECT_EQ(Brushes().size(), 4u);
    Key(KEY_ESCAPE);
    entity->OnSelect(nullptr);
    Frame(VIEW_XY);
    document.ClearSelection();
}

// The cut leaves nothing selected, and so does its redo after the pick before it is redone: the entity
// must not stay listed without the pieces that took its brushes' place, showing unselected while a copy
// would carry it whole.
TEST_F(ClipperTest, ACutOfAPickedBrushEntityRedoneAfterItsPickLeavesNothingSelected)
{
    QTE_Entity* entity = WallOfCubeAnd(AddBrush(Vector(0, 128, 16), Vector(64, 144, 32)));
    ASSERT_NE(entity, nullptr);

    window.SetTool(QTE_ToolSelect::ID);
    const size_t records = UndoCount();
    Click(VIEW_XY, Vector(0, 8, 0));
    ASSERT_NE(std::find(document.m_Selection.begin(), document.m_Selection.end(), entity),
              document.m_Selection.end());
    Activate();
    DragLineAtX32();
    Key(KEY_ENTER);
    ASSERT_EQ(UndoCount(), records + 2);
    ASSERT_EQ(document.m_Selection.count, 0u);

    document.m_pHistory->Undo();
    document.m_pHistory->Undo();
    document.m_pHistory->Redo();
    ASSERT_NE(std::find(document.m_Selection.begin(), document.m_Selection.end(), entity),
              document.m_Selection.end());
    document.m_pHistory->Redo();
    EXPECT_EQ(Brushes().size(), 4u);
    EXPECT_EQ(entity->m_Objects.count, 4u);
    EXPECT_EQ(document.m_Selection.count, 0u);
    EXPECT_FALSE(entity->m_bSelected);
    for (QTE_SelectableObject* member : entity->m_Objects)
        EXPECT_FALSE(member->m_bSelected);
    Key(KEY_ESCAPE);
}

TEST_F(ClipperTest, EachPieceJoinsItsBrushsGroupOrEntityAndUndoAndRedoKeepEveryOwner)
{
    QTE_BrushObject* grouped = AddBrush(Vector(0, 128, 16), Vector(64, 144, 32));
    QTE_BrushObject* groupedUncut = AddBrush(Vector(96, 128, 16), Vector(128, 144, 32));
    QTE_SelectableObject* members[] = {grouped, groupedUncut};
    document.GroupObjects(members, 2);
    ASSERT_EQ(document.m_Groups.count, 1u);
    QTE_ObjectGroup* group = document.m_Groups[0];
    QTE_BrushObject* entityBrush = AddBrush(Vector(0, 192, 16), Vector(64, 208, 32));
    QTE_BrushObject* uncut = AddBrush(Vector(96, 192, 16), Vector(128, 208, 32));
    document.ClearSelection();
    Select(entityBrush);
    Select(uncut);
    document.TurnSelectionToBrushEntity(WallClass());
    ASSERT_EQ(document.m_Entities.count, 1u);
    auto* entity = static_cast<QTE_Entity*>(document.m_Entities[0]);
    document.ClearSelection();

    const std::set<int32_t> groupBefore = LiveMemberIds(group);
    const std::set<int32_t> entityBefore = LiveMemberIds(entity);
    ASSERT_EQ(groupBefore.size(), 2u);
    ASSERT_EQ(entityBefore.size(), 2u);
    const int32_t groupIndex = group->m_iIndexInDocument;

    const struct
    {
        const char* owner;
        float y;
        const QTE_ObjectGroup* parent;
    } rows[] = {{"world", 32, nullptr}, {"group", 136, group}, {"brush entity", 200, entity}};
    // Every brush across the line x = 32 has two pieces in the cut brush's owner; the group's and the
    // entity's brushes beyond the line stay whole in them.
    auto expectPiecesInOwners = [&](const char* when)
    {
        for (const auto& row : rows)
        {
            int pieces = 0;
            for (QTE_BrushObject* brush : Brushes())
            {
                if (brush->m_Bounds.mins.y > row.y || brush->m_Bounds.maxs.y < row.y || brush->m_Bounds.mins.x >= 96)
                    continue;
                ++pieces;
                EXPECT_EQ(brush->m_Bounds.maxs.x - brush->m_Bounds.mins.x, 32.0f) << when << ", " << row.owner;
                EXPECT_EQ(brush->m_pParentGroup, row.parent) << when << ", " << row.owner;
                EXPECT_EQ(brush->m_iGroupIndex, row.parent == group ? groupIndex : -1) << when << ", " << row.owner;
            }
            EXPECT_EQ(pieces, 2) << when << ", " << row.owner;
        }
        EXPECT_EQ(LiveMemberIds(group).size(), 3u) << when;
        EXPECT_EQ(LiveMemberIds(entity).size(), 3u) << when;
        EXPECT_EQ(groupedUncut->m_pParentGroup, group) << when;
        EXPECT_EQ(uncut->m_pParentGroup, entity) << when;
    };

    Select(cube);
    Select(grouped);
    Select(entityBrush);
    Activate();
    DragLineAtX32();
    Key(KEY_ENTER);
    expectPiecesInOwners("cut");

    document.m_pHistory->Undo();
    EXPECT_EQ(Brushes().size(), 5u);
    EXPECT_EQ(LiveMemberIds(group), groupBefore);
    EXPECT_EQ(LiveMemberIds(entity), entityBefore);
    for (QTE_BrushObject* brush : Brushes())
    {
        EXPECT_EQ(brush->m_Bounds.maxs.x - brush->m_Bounds.mins.x, brush == uncut || brush == groupedUncut ? 32.0f : 64.0f);
        if (!groupBefore.count(brush->m_iObjectId) && !entityBefore.count(brush->m_iObjectId))
        {
            EXPECT_EQ(brush->m_pParentGroup, nullptr) << "the world brush returns into the world";
        }
    }

    document.m_pHistory->Redo();
    expectPiecesInOwners("redo");
    Key(KEY_ESCAPE);
    Frame(VIEW_XY);
}
