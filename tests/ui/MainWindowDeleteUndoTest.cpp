// Deleting objects of a map with the mouse, Delete and the Правка menu, or cutting them with Ctrl+X and
// Правка > Вырезать, then Ctrl+Z and Ctrl+Y: undo brings back exactly what went (brush entities with their
// keys, brushes and colours, point entities, groups, terrain with its heights), redo takes it again, and
// the map file saved at each step shows it. Terrain, which the clipboard cannot carry, stays when cut.
#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FileContents.h"
#include "tests/support/ValueScope.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "ui/QteTerrainEditor.h"
#include "views/Camera.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const char* CLASSES =
    "@SolidClass = worldspawn : \"World\" []\n"
    "@SolidClass color(200 0 200) = func_wall : \"Wall\" [ rendermode(integer) : \"Render mode\" : 0 ]\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" [ _light(color255) : \"Brightness\" : "
    "\"255 255 128 200\" ]\n"
    "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Start\" []\n";

// Where a click in the top view picks each object: on a brush's left edge, on a point entity's origin.
const Vector WALL_A(-128, 80, 0);
const Vector WALL_B_FIRST(-64, 80, 0);
const Vector WALL_B_SECOND(-64, 16, 0);
const Vector LIGHT(0, 80, 0);
const Vector START(64, 80, 0);
const Vector GROUPED(-128, -80, 0);
const Vector LOOSE(32, -80, 0);
// The perspective view, beside MapInMainWindow::VIEW_XY.
constexpr int VIEW_3D = 0;
// The left edge of the terrain the terrain cases draw from (128, -96) to (256, 32).
const Vector TERRAIN(128, -32, 0);

// Each entity besides the world: its class, the keys the fixture gives and its brush count.
std::vector<std::string> EntityLines(const QTE_Document& document)
{
    std::vector<std::string> entities;
    for (QTE_Entity* entity : document.m_Entities)
    {
        if (entity == document.m_pWorldspawn)
            continue;
        std::string line = entity->m_szClassName;
        for (const char* key : {"targetname", "rendermode", "_light"})
        {
            const int index = entity->FindKey(key);
            if (index >= 0)
                line += std::string(" ") + key + "=" + entity->m_Keys[index].value;
        }
        line += " brushes=" + std::to_string(entity->m_Objects.count);
        entities.push_back(line);
    }
    return entities;
}

// Objects the map holds: brushes, entities other than the world, terrain brushes.
using ObjectCounts = std::vector<int>;

// How a selection leaves the map: a key with its modifiers, or the main menu's item when one is named.
struct Removal
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* item;
};
const Removal DELETE_KEY{Qt::Key_Delete, {}, nullptr};
const Removal DELETE_ITEM{Qt::Key_unknown, {}, "miDelete"};
const Removal CUT_KEYS{Qt::Key_X, Qt::ControlModifier, nullptr};
const Removal CUT_ITEM{Qt::Key_unknown, {}, "miCut"};

// A selection clicked in the top view, the first object by a click, the others by Ctrl+clicks, removed,
// and the objects left, of which the ones still selected (terrain a cut leaves).
struct Deletion
{
    const char* selection;
    std::vector<Vector> clicks;
    Removal removal;
    ObjectCounts left;
    uint32_t stillSelected = 0;
};

class MainWindowDeleteUndo : public MapInMainWindow
{
protected:
    MainWindowDeleteUndo() : MapInMainWindow(CLASSES)
    {
        QTE_Entity* wallA = BrushEntity({Vector(-128, 64, 0)}, "wall_a", "4");
        QTE_Entity* wallB = BrushEntity({Vector(-64, 64, 0), Vector(-64, 0, 0)}, "wall_b", "2");
        if (!wallA || !wallB)
            return;
        PointEntity("light", Vector(0, 80, 16), "_light", "10 20 30 40");
        PointEntity("info_player_start", Vector(64, 80, 36), "angle", "90");

        DrawBrush(Vector(-128, -96, 0), Vector(-96, -64, 0));
        DrawBrush(Vector(-64, -96, 0), Vector(-32, -64, 0));
        Click(VIEW_XY, GROUPED);
        CtrlClick(Vector(-64, -80, 0));
        Document().MergeSelectionToGroup();
        DrawBrush(Vector(32, -96, 0), Vector(64, -64, 0));
        Key(Qt::Key_Escape);
    }

    // A brush entity of class func_wall made of 32-unit brushes drawn at the corners, with a name and a
    // render mode.
    QTE_Entity* BrushEntity(std::initializer_list<Vector> corners, const char* name, const char* mode)
    {
        std::vector<Vector> edges;
        for (const Vector& corner : corners)
        {
            DrawBrush(corner, corner + Vector(32, 32, 0));
            edges.push_back(corner + Vector(0, 16, 0));
        }
        Click(VIEW_XY, edges[0]);
        for (size_t i = 1; i < edges.size(); ++i)
            CtrlClick(edges[i]);
        const uint32_t before = Document().m_Entities.count;
        Document().TurnSelectionToBrushEntity(Document().m_pFGDLoader->FindClass("func_wall"));
        EXPECT_EQ(Document().m_Entities.count, before + 1);
        if (Document().m_Entities.count != before + 1)
            return nullptr;
        QTE_Entity* entity = Document().m_Entities[Document().m_Entities.count - 1];
        EXPECT_EQ(entity->m_Objects.count, corners.size());
        entity->AppendKey("targetname", name, nullptr);
        entity->SetKeyValue(entity->FindKey("rendermode"), mode);
        Key(Qt::Key_Escape);
        return entity;
    }

    void Remove(const Removal& removal)
    {
        if (removal.item)
            Trigger(removal.item);
        else
            Key(removal.key, removal.modifiers);
    }

    // A terrain patch drawn with the terrain tool from (128, -96) to (256, 32) at the resolution, and
    // Enter; the terrain editor window stays open.
    TQteTerrainEditor* DrawTerrain(int resolution)
    {
        ValueScope<int> chosen(EditorOptions.m_iDefTerrainBrushResoulution, resolution);
        auto* terrainEditor = new TQteTerrainEditor(window.get());
        ClickButton("btTerrainTool");
        Drag(VIEW_XY, Vector(128, -96, 0), Vector(256, 32, 0));
        // Enter goes to the map's window, which the terrain editor took the focus from when it showed.
        QApplication::setActiveWindow(window.get());
        Key(Qt::Key_Return);
        return terrainEditor;
    }

    ObjectCounts Counts() const
    {
        return {static_cast<int>(Brushes().size()), static_cast<int>(Document().m_Entities.count) - 1,
                static_cast<int>(Document().m_TerrainBrushes.count)};
    }

    // The deletion, then Ctrl+Z, Ctrl+Y and Ctrl+Z again: the map saved after each undo is the map saved
    // before the deletion, the one saved after the redo the one saved after the deletion.
    void DeleteUndoRedo(const Deletion& deletion)
    {
        SCOPED_TRACE(deletion.selection);
        const ObjectCounts all = Counts();
        const std::string before = Saved();
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(Difference(Saved(), before), "") << "a map saved twice unchanged comes out the same";

        Click(VIEW_XY, deletion.clicks[0]);
        for (size_t i = 1; i < deletion.clicks.size(); ++i)
            CtrlClick(deletion.clicks[i]);
        ASSERT_GT(Document().m_Selection.count, 0u);
        Remove(deletion.removal);
        EXPECT_EQ(Counts(), deletion.left);
        EXPECT_EQ(Document().m_Selection.count, deletion.stillSelected);
        const std::string deleted = Saved();
        ASSERT_NE(deleted, before);

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Counts(), all);
        EXPECT_EQ(ShownCaption(*map), LastSaved() + "*") << "undone";
        EXPECT_EQ(Difference(Saved(), before), "") << "undone";
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Counts(), deletion.left);
        EXPECT_EQ(ShownCaption(*map), LastSaved() + "*") << "redone";
        EXPECT_EQ(Difference(Saved(), deleted), "") << "redone";
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Difference(Saved(), before), "") << "undone again";
        Key(Qt::Key_Escape);
    }
};
} // namespace

TEST_F(MainWindowDeleteUndo, UndoOfADeletionBringsBackEveryObjectExactlyAndRedoDeletesItAgain)
{
    ASSERT_EQ(Counts(), (ObjectCounts{6, 4, 0}));
    const Deletion cases[] = {
        {"two brush entities", {WALL_A, WALL_B_SECOND}, DELETE_KEY, {3, 2, 0}},
        {"a point entity", {LIGHT}, DELETE_KEY, {6, 3, 0}},
        {"the other point entity, from the menu", {START}, DELETE_ITEM, {6, 3, 0}},
        {"a group", {GROUPED}, DELETE_KEY, {4, 4, 0}},
        {"a mixed selection", {LIGHT, WALL_B_FIRST, LOOSE, GROUPED, START}, DELETE_ITEM, {1, 1, 0}},
    };
    for (const Deletion& deletion : cases)
        DeleteUndoRedo(deletion);
}

// Terrain drawn with the terrain tool and raised from the 3D view comes back with its heights, grid,
// faces and place in the map.
TEST_F(MainWindowDeleteUndo, UndoOfATerrainDeletionBringsBackTheRaisedTerrainExactly)
{
    TQteTerrainEditor* terrainEditor = DrawTerrain(12);
    ASSERT_EQ(Counts(), (ObjectCounts{6, 4, 1}));
    const QTE_TerrainFace& top = *static_cast<QTE_TerrainBrush*>(Document().m_TerrainBrushes[0])->m_pFaces[0];
    ASSERT_EQ(top.m_iResolution, 12);
    const float flat = top.m_vCorners[0].z;

    // The 3D camera high above the terrain's middle looks straight down; a tap at the view's middle
    // chooses the top face, a press with the raise button down raises it.
    QTE_Camera& camera = View(VIEW_3D).m_Camera;
    camera.SetPosition(Vector(192, -32, flat + 512));
    camera.SetAngles(Vector(0, 0, 0));
    Frame(VIEW_3D);
    const QPoint middle = Panel(VIEW_3D).rect().center();
    const QPoint screen = Panel(VIEW_3D).mapToGlobal(middle);
    cursor.x = screen.x();
    cursor.y = screen.y();
    cursor.widget = &Panel(VIEW_3D);
    QTest::mouseMove(&Panel(VIEW_3D), middle);
    Press(VIEW_3D, 0);
    Release(VIEW_3D);
    Frame(VIEW_3D);
    ASSERT_EQ(terrainEditor->editedFace, &top);
    QTest::mouseClick(terrainEditor->btRaiseLower, Qt::LeftButton);
    Press(VIEW_3D);
    Release(VIEW_3D);
    float highest = flat;
    for (const Vector& vertex : top.m_GridVertices)
        highest = std::max(highest, vertex.z);
    ASSERT_GT(highest, flat);
    ClickButton("btSelectionTool");

    const Deletion cases[] = {
        {"the terrain", {TERRAIN}, DELETE_KEY, {6, 4, 0}},
        {"a brush and the terrain, from the menu", {LOOSE, TERRAIN}, DELETE_ITEM, {5, 4, 0}},
        {"the terrain and a brush", {TERRAIN, LOOSE}, DELETE_KEY, {5, 4, 0}},
    };
    for (const Deletion& deletion : cases)
        DeleteUndoRedo(deletion);

    // Grouped with the loose brush (Сгруппировать), the terrain clicked alone leaves its group and comes
    // back into it.
    Click(VIEW_XY, TERRAIN);
    CtrlClick(LOOSE);
    Trigger("miMergeToGroup");
    Key(Qt::Key_Escape);
    ASSERT_NE(Document().m_TerrainBrushes[0]->m_pParentGroup, nullptr);
    DeleteUndoRedo({"the terrain of a group", {TERRAIN}, DELETE_KEY, {6, 4, 0}});
    ASSERT_EQ(Document().m_TerrainBrushes.count, 1u);
    EXPECT_NE(Document().m_TerrainBrushes[0]->m_pParentGroup, nullptr);
}

// A map opened from its file: the brushes of its brush entities keep the colours the file gives them,
// which are not their class's; undoing their deletion or cut gives them back theirs.
TEST_F(MainWindowDeleteUndo, UndoInAnOpenedMapGivesTheBrushesTheirColoursBack)
{
    // As a stored map may hold them: the brushes of the brush entities in a colour of their own.
    for (QTE_Entity* entity : Document().m_Entities)
        for (QTE_SelectableObject* brush : entity->m_Objects)
            brush->m_vColor = Vector(0.25f, 0.5f, 0.75f);
    ASSERT_NE(SaveCloseAndReopen(prompts, app.dir().file("opened.tqm")), nullptr);
    EditMap(window->ActiveDocumentWindow());
    ASSERT_EQ(Counts(), (ObjectCounts{6, 4, 0}));
    const QTE_Entity* const* wallFound =
        std::find_if(Document().m_Entities.begin(), Document().m_Entities.end(),
                     [](const QTE_Entity* e) { return e->m_Objects.count > 0; });
    ASSERT_NE(wallFound, Document().m_Entities.end());
    const QTE_Entity* wall = *wallFound;
    ASSERT_STREQ(wall->m_szClassName, "func_wall");
    ASSERT_NE(wall->m_Objects[0]->m_vColor, wall->m_vColor) << "the brush's colour is its own";

    const Deletion cases[] = {
        {"two brush entities", {WALL_A, WALL_B_SECOND}, DELETE_KEY, {3, 2, 0}},
        {"a mixed selection, cut", {LIGHT, WALL_B_FIRST, LOOSE, GROUPED, START}, CUT_ITEM, {1, 1, 0}},
    };
    for (const Deletion& deletion : cases)
        DeleteUndoRedo(deletion);
}

// A cut is a deletion the clipboard keeps: one step that undo takes back and redo takes again, and a
// paste brings back the entities with their keys and brushes.
TEST_F(MainWindowDeleteUndo, ACutIsUndoneAsADeletionIsAndPastesBack)
{
    const Deletion cases[] = {
        {"two brush entities, Ctrl+X", {WALL_A, WALL_B_SECOND}, CUT_KEYS, {3, 2, 0}},
        {"a mixed selection, Правка > Вырезать",
         {LIGHT, WALL_B_FIRST, LOOSE, GROUPED, START},
         CUT_ITEM,
         {1, 1, 0}},
    };
    for (const Deletion& deletion : cases)
        DeleteUndoRedo(deletion);

    std::vector<std::string> entities = EntityLines(Document());
    Click(VIEW_XY, LIGHT);
    CtrlClick(WALL_B_FIRST);
    Key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(Counts(), (ObjectCounts{4, 2, 0}));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Counts(), (ObjectCounts{6, 4, 0}));
    std::vector<std::string> pasted = EntityLines(Document());
    std::sort(entities.begin(), entities.end());
    std::sort(pasted.begin(), pasted.end());
    EXPECT_EQ(pasted, entities);
}

// A brush drawn with the brush tool takes what was selected out of the selection and unmarks it: nothing
// shows selected that the selection does not hold, and a brush entity selected before the drawing is not
// taken by the deletion of another brush after it.
TEST_F(MainWindowDeleteUndo, ABrushDrawnAfterASelectionLeavesNothingMarkedForADeletionToTake)
{
    Click(VIEW_XY, WALL_B_FIRST);
    ASSERT_EQ(Document().m_Selection.count, 3u) << "the entity and its two brushes";
    ASSERT_NE(DrawBrush(Vector(96, -32, 0), Vector(128, 0, 0)), nullptr);
    EXPECT_EQ(Document().m_Selection.count, 0u);
    std::vector<std::string> marked;
    for (QTE_SelectableObject* object : Document().m_Objects)
        if (object->Role() == RO_LEVEL_OBJECT && object->m_bSelected)
            marked.push_back(object->Classify() == SO_BRUSH ? "brush" : "entity");
    EXPECT_EQ(marked, std::vector<std::string>{}) << "shown selected, not in the selection";

    Click(VIEW_XY, LOOSE);
    ASSERT_EQ(Document().m_Selection.count, 1u);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Counts(), (ObjectCounts{6, 4, 0}));
    const std::vector<std::string> entities = EntityLines(Document());
    EXPECT_NE(
        std::find(entities.begin(), entities.end(), "func_wall targetname=wall_b rendermode=2 brushes=2"),
        entities.end());
}

// Terrain selected alone is neither copied nor cut, and a line says so; cut with a brush, the brush goes
// as a deletion does and comes back with a paste, and the terrain stays, selected.
TEST_F(MainWindowDeleteUndo, TerrainIsNeitherCopiedNorCutAndALineSaysSo)
{
    DrawTerrain(4);
    ASSERT_EQ(Counts(), (ObjectCounts{6, 4, 1}));
    ClickButton("btSelectionTool");
    ConsoleLines console;
    QGuiApplication::clipboard()->setText("прежний текст");
    Click(VIEW_XY, TERRAIN);
    ASSERT_EQ(Document().m_Selection.count, 1u);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(console.Contains("ландшафт 1 не скопирован"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "прежний текст");

    const std::string before = Saved();
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Counts(), (ObjectCounts{6, 4, 1}));
    EXPECT_TRUE(console.Contains("ландшафт 1 не вырезан и остался на карте"));
    EXPECT_EQ(ShownCaption(*map), LastSaved()) << "nothing left the map";
    EXPECT_EQ(Difference(Saved(), before), "");
    Key(Qt::Key_Escape);

    DeleteUndoRedo({"a brush and the terrain, cut", {LOOSE, TERRAIN}, CUT_KEYS, {5, 4, 1}, 1});
    Click(VIEW_XY, TERRAIN);
    CtrlClick(LOOSE);
    Key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(Counts(), (ObjectCounts{5, 4, 1}));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Counts(), (ObjectCounts{6, 4, 1}));
}

// The map file itself: a reopened map holds the restored entities with their keys and brushes.
TEST_F(MainWindowDeleteUndo, AReopenedMapHoldsTheRestoredEntitiesWithTheirKeysAndBrushes)
{
    Click(VIEW_XY, LIGHT);
    CtrlClick(WALL_B_FIRST);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Counts(), (ObjectCounts{4, 2, 0}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    const std::string path = app.dir().file("restored.tqm");
    prompts.savePaths.push_back(path);
    Trigger("miSaveAs");
    prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
    window->miCloseCurrentDocClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->DocumentWindows().empty());

    prompts.openPaths.push_back(path);
    Trigger("miOpen");
    ASSERT_NE(window->ActiveDocument(), nullptr);
    EXPECT_EQ(EntityLines(*window->ActiveDocument()),
              (std::vector<std::string>{
                  "func_wall targetname=wall_a rendermode=4 brushes=1",
                  "func_wall targetname=wall_b rendermode=2 brushes=2",
                  "light _light=10 20 30 40 brushes=0",
                  "info_player_start brushes=0",
              }));
}

// A click on a brush entity's brush selects the entity with its brushes; Ctrl+Z and Ctrl+Y give back that
// selection and its box, so a drag of the box's middle after them moves the whole entity.
TEST_F(MainWindowDeleteUndo, ASelectionOfABrushEntityUndoneAndRedoneHoldsItsBrushesAgain)
{
    // The selection as a user sees it: each selected object, marked or not, and the box around them.
    const auto selection = [this]
    {
        std::vector<std::string> lines;
        for (QTE_SelectableObject* object : Document().m_Selection)
            lines.push_back(std::to_string(object->m_iObjectId) + (object->m_bSelected ? " marked" : ""));
        std::sort(lines.begin(), lines.end());
        const QTE_BoxGizmo* box = Document().m_pBoxGizmo;
        char text[120];
        snprintf(text, sizeof(text), "box %g %g %g .. %g %g %g", box->m_vMins.x, box->m_vMins.y,
                 box->m_vMins.z, box->m_vMaxs.x, box->m_vMaxs.y, box->m_vMaxs.z);
        lines.push_back(text);
        return lines;
    };
    Click(VIEW_XY, WALL_B_FIRST);
    ASSERT_EQ(Document().m_Selection.count, 3u) << "the entity and its two brushes";
    const std::vector<std::string> clicked = selection();

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Document().m_Selection.count, 0u);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(selection(), clicked) << "the entity and its two brushes again, in the same box";
}
