#include "core/MenuNode.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/ObjectGroup.h"
#include "tests/document/PrimitiveFixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The tests take the newest entity to be the last element of m_Entities.
class BrushEntitiesTest : public ::testing::Test, public PrimitiveDocumentFixture
{
protected:
    QTE_Entity* LastEntity() const { return document->m_Entities[document->m_Entities.count - 1]; }

    // Two brushes made a brush entity of func_wall.
    QTE_Entity* WallOfTwo(QTE_BrushObject*& first, QTE_BrushObject*& second)
    {
        // The two boxes are 16 units apart in x, so they stay separate brushes.
        first = AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16));
        second = AddBoxBrush(Vector(32, 0, 0), Vector(48, 16, 16));
        Select(first);
        Select(second);
        document->TurnSelectionToBrushEntity(FindClass("func_wall"));
        // Cleared so each caller chooses what to select next.
        document->ClearSelection();
        return LastEntity();
    }
};

// A viewport whose client points stand for fixed world points.
struct FixedPointViewport : ModeViewport
{
    // Each client unit is 16 world units at a fixed height of 48; client (2, 3) gives (32, 48,
    // 48).
    Vector WorldPointAt(float x, float y) const override { return Vector(x * 16, y * 16, 48); }
};

// Direct children only, in the order the menu holds them.
std::vector<std::string> Captions(QTE_MenuNode& menu)
{
    std::vector<std::string> captions;
    for (int i = 0; i < menu.ChildCount(); ++i)
        captions.emplace_back(menu.Child(i)->Caption());
    return captions;
}
} // namespace

TEST_F(BrushEntitiesTest, GroupedBrushesLeaveTheirGroupForTheNewEntity)
{
    QTE_BrushObject* a = AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* b = AddBoxBrush(Vector(32, 0, 0), Vector(48, 16, 16));
    QTE_SelectableObject* pair[] = {a, b};
    // Both brushes are grouped first, so the conversion has to take them out of that group.
    document->GroupObjects(pair, 2);
    ASSERT_EQ(document->m_Groups.count, 1u);
    Select(a);
    Select(b);
    // Counted after grouping and selecting, so only the conversion can change it.
    const uint32_t entities = document->m_Entities.count;

    document->TurnSelectionToBrushEntity(FindClass("func_wall"));

    EXPECT_EQ(document->m_Groups.count, 0u) << "the group is dissolved first";
    ASSERT_EQ(document->m_Entities.count, entities + 1);
    QTE_Entity* entity = LastEntity();
    EXPECT_STREQ(entity->m_szClassName, "func_wall");
    EXPECT_EQ(entity->PointKind(), QTE_Entity::BRUSH_ENTITY);
    ASSERT_EQ(entity->m_Objects.count, 2u);
    for (QTE_BrushObject* brush : {a, b})
    {
        // The new entity replaces the dissolved group as each brush's parent.
        EXPECT_EQ(brush->m_pParentGroup, entity);
        EXPECT_EQ(brush->m_iEntity, entity->m_iIndexInDocument) << "its place in the entity list";
    }
    EXPECT_TRUE(editor.shown.empty()) << "a given class opens no window";
}

TEST_F(BrushEntitiesTest, ABrushOfAnExistingBrushEntityOnlyBringsTheDialog)
{
    QTE_BrushObject *first, *second;
    // The first brush already belongs to a func_wall and the loose brush belongs to nothing.
    QTE_Entity* wall = WallOfTwo(first, second);
    QTE_BrushObject* loose = AddBoxBrush(Vector(0, 64, 0), Vector(16, 80, 16));
    Select(first);
    Select(loose);
    const uint32_t entities = document->m_Entities.count;

    document->TurnSelectionToBrushEntity(FindClass("func_wall"));

    // A selection mixing an entity's brush with a loose one only shows the multiple-entity dialog:
    // no entity is added and neither brush moves.
    EXPECT_EQ(editor.multipleEntityDialogs, 1);
    EXPECT_EQ(document->m_Entities.count, entities);
    EXPECT_EQ(first->m_pParentGroup, wall) << "the entity keeps its brushes";
    EXPECT_EQ(wall->m_Objects.count, 2u);
    EXPECT_EQ(loose->m_pParentGroup, nullptr);
}

TEST_F(BrushEntitiesTest, WithoutAClassTheGamesDefaultIsBoundAndTheWindowListsSolidClasses)
{
    // Passing no class makes the call take the game configuration's default brush entity.
    strcpy(config.m_szDefaultBrushEntity, "func_wall");
    Select(AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16)));

    document->TurnSelectionToBrushEntity(nullptr);

    QTE_Entity* entity = LastEntity();
    EXPECT_EQ(entity->m_pClass, FindClass("func_wall"));
    // The class list is limited to solid classes and the new entity is shown for editing.
    EXPECT_EQ(editor.classLists, std::vector<int>{CK_SOLID});
    EXPECT_EQ(editor.shown, std::vector<QTE_Entity*>{entity});
}

TEST_F(BrushEntitiesTest, NothingIsMadeWithoutABrushOrWhileThePropertiesWindowIsOpen)
{
    const uint32_t entities = document->m_Entities.count;
    const uint32_t objects = document->m_Objects.count;
    // Only a point entity is selected, so the count rises by that light alone and no brush entity
    // is made.
    Select(AddPointEntity("light", Vector(0, 0, 0)));
    document->TurnSelectionToBrushEntity(FindClass("func_wall"));
    EXPECT_EQ(document->m_Entities.count, entities + 1) << "only the light";
    EXPECT_EQ(document->m_Objects.count, objects + 1);

    // With the properties window marked visible the call does nothing, even with a brush selected.
    editor.visible = true;
    QTE_BrushObject* brush = AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    Select(brush);
    document->TurnSelectionToBrushEntity(FindClass("func_wall"));
    EXPECT_EQ(brush->m_pParentGroup, nullptr);
    EXPECT_EQ(document->m_Entities.count, entities + 1);
}

TEST_F(BrushEntitiesTest, MovingToTheWorldDeletesTheEntityAndKeepsAllItsBrushes)
{
    QTE_BrushObject *first, *second;
    QTE_Entity* wall = WallOfTwo(first, second);
    // The id is kept because the entity object itself is gone after the move.
    const int32_t wallId = wall->m_iObjectId;
    // Only one brush is selected, yet the other one must leave the entity as well.
    Select(first);

    document->MoveSelectionToWorld();

    EXPECT_EQ(document->FindObjectById(wallId), nullptr);
    for (QTE_Entity* entity : document->m_Entities)
        EXPECT_NE(entity->m_iObjectId, wallId);
    for (QTE_BrushObject* brush : {first, second})
    {
        EXPECT_EQ(brush->m_pParentGroup, nullptr) << "selected or not";
        EXPECT_EQ(brush->m_iEntity, -1);
        EXPECT_EQ(document->FindObjectById(brush->m_iObjectId), brush);
    }

    // With an empty selection the call only writes a console line.
    document->ClearSelection();
    document->MoveSelectionToWorld();
    EXPECT_EQ(console.lines.back(), "Сначала выберите объекты!\n");
}

TEST_F(BrushEntitiesTest, SelectionPropertiesShowTheEntityOfTheFirstObject)
{
    QTE_BrushObject *first, *second;
    QTE_Entity* wall = WallOfTwo(first, second);
    // Selecting the second brush shows the properties of its entity, not of the brush.
    Select(second);
    // Reset first so that any change made while showing would be seen.
    document->m_iModified = DOC_UNMODIFIED;

    document->ShowSelectionProperties();

    EXPECT_EQ(editor.classLists, std::vector<int>{CK_SOLID});
    EXPECT_EQ(editor.shown, std::vector<QTE_Entity*>{wall});
    EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED) << "showing changes nothing";

    document->ClearSelection();
    // An empty selection falls back to the worldspawn's map properties.
    document->ShowSelectionProperties();
    EXPECT_EQ(editor.mapProperties, std::vector<QTE_Entity*>{document->m_pWorldspawn});
}

TEST_F(BrushEntitiesTest, MapPropertiesNeedTheWorldClass)
{
    // The fixture's class set lets map properties open without any message box.
    document->ShowMapProperties();
    EXPECT_EQ(editor.mapProperties, std::vector<QTE_Entity*>{document->m_pWorldspawn});
    EXPECT_TRUE(prompts.boxes.empty());

    // A class file with no worldspawn class: the map properties are refused with an error box.
    MakeMap("@SolidClass = func_wall : \"Wall\" []\n");
    document->m_pWindow = &menuWindow;
    document->ShowMapProperties();
    // Still the single entry from the first call, so the second call opened nothing.
    EXPECT_EQ(editor.mapProperties.size(), 1u);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Ваш fgd файл не поддерживает свойства карты!");
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
}

TEST_F(BrushEntitiesTest, TheEntityMenuGroupsClassesByPrefixInCaptionOrder)
{
    // p_one, p_two and p share the prefix p and q_one has q alone; p_wall and worldspawn are solid
    // classes.
    MakeMap("@SolidClass = worldspawn : \"World\" []\n"
            "@PointClass = p_one : \"\" []\n@PointClass = p_two : \"\" []\n"
            "@PointClass = q_one : \"\" []\n@PointClass = p : \"\" []\n"
            "@SolidClass = p_wall : \"\" []\n");
    document->m_pWindow = &menuWindow;
    // The current collation is saved so that C.UTF-8 can fix the caption order for the build and
    // be restored afterwards.
    const std::string collation = setlocale(LC_COLLATE, nullptr);
    ASSERT_NE(setlocale(LC_COLLATE, "C.UTF-8"), nullptr);
    FakeMenuNode menu("pmEntities", "Сущности");
    // A leftover child the build has to remove.
    menu.add("stale", "stale");

    document->BuildEntityMenu(&menu, CK_POINT);
    setlocale(LC_COLLATE, collation.c_str());

    // One submenu per prefix in caption order, then a final submenu, empty here.
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"p", "q", "Остальное"}));
    // Within a prefix the bare class p sorts before p_one.
    EXPECT_EQ(Captions(menu.child(0)), (std::vector<std::string>{"p", "p_one", "p_two"}));
    EXPECT_EQ(Captions(menu.child(1)), (std::vector<std::string>{"q_one"}));
    EXPECT_TRUE(Captions(menu.child(2)).empty());

    // Rebuilt for solid classes, only p_wall's prefix and the final submenu remain, as worldspawn
    // is left out.
    document->BuildEntityMenu(&menu, CK_SOLID);
    EXPECT_EQ(Captions(menu.child(0)), (std::vector<std::string>{"p_wall"})) << "no worldspawn";
    EXPECT_EQ(menu.ChildCount(), 2);
}

TEST_F(BrushEntitiesTest, AClassOfTheMenuPlacesAPointEntityAtTheMenusPoint)
{
    FakeMenuNode menu("pmEntities", "Сущности");
    // Built from the fixture's own classes, since MakeMap is not called here.
    document->BuildEntityMenu(&menu, CK_POINT);
    FixedPointViewport viewport;
    menuWindow.menuViewport = &viewport;
    menuWindow.menuX = 2;
    // Client point (2, 3) maps to world (32, 48, 48) through FixedPointViewport.
    menuWindow.menuY = 3;

    ASSERT_STREQ(menu.child(0).Caption(), "info");
    // Clicking the entry creates the entity at the world point under the menu's client position.
    menu.child(0).child(0).click(); // info_player_start

    QTE_Entity* entity = LastEntity();
    EXPECT_STREQ(entity->m_szClassName, "info_player_start");
    EXPECT_EQ(entity->RenderOrigin(), Vector(32, 48, 48));
}

TEST_F(BrushEntitiesTest, ASolidClassFillsTheGizmoBoxWithTheChosenObject)
{
    // With this choice the first click is refused with one message box and adds no object.
    ChoosePrimitive(0, Vector(0, 0, 0), Vector(32, 32, 0.5f));
    const uint32_t objects = document->m_Objects.count;
    document->OnEntityMenuItemClick(FindClass("func_wall"));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Область пуста!");
    EXPECT_EQ(document->m_Objects.count, objects);

    // A point entity selected before is unmarked with the list emptied: nothing shows selected that the
    // selection does not hold.
    QTE_Entity* start = document->CreatePointEntity("info_player_start", Vector(128, 128, 0));
    ASSERT_NE(start, nullptr);
    start->m_bSelected = true;
    // Marked and listed by hand so the test can see the click clear the mark.
    document->m_Selection.push_back(start);
    ChoosePrimitive(0, Vector(0, 0, 0), Vector(32, 32, 32));
    // Shown so that its box is the region the new brush fills.
    document->m_pBoxGizmo->Show();
    document->OnEntityMenuItemClick(FindClass("func_wall"));
    EXPECT_FALSE(start->m_bSelected);
    QTE_Entity* entity = LastEntity();
    EXPECT_STREQ(entity->m_szClassName, "func_wall");
    ASSERT_EQ(entity->m_Objects.count, 1u);
    EXPECT_EQ(entity->m_Objects[0]->Classify(), SO_BRUSH);
    // The gizmo is hidden once the entity is made.
    EXPECT_FALSE(document->m_pBoxGizmo->IsVisible());
}
