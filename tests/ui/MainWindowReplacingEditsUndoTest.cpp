// Edits that take objects out of a map and put others in (Сделать полым, Вырезать в, Вставить, the
// conversions, brushes made by a script) or regroup them (Сгруппировать, Разгруппировать, a brush entity
// made of brushes), done with the mouse, keys, menus and buttons of the main window, then every step taken
// back with Правка > Отменить and done again with Повторить: at each step the saved map is the one saved
// when the user was there, byte for byte, and each edit marks the map.
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/GameConfig.h"
#include "document/MapFace.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tests/support/ValueScope.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/ProgramMapPlugins.h"
#include "ui/QteHollowThicknessDialog.h"
#include "ui/QteScriptEditor.h"
#include "ui/QteTerrainEditor.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr const char* CLASSES =
    "@SolidClass = worldspawn : \"World\" []\n"
    "@SolidClass = func_wall : \"Wall\" [ rendermode(integer) : \"Render mode\" : 0 ]\n"
    "@PointClass = info_player_start : \"Player start\" []\n";

// Where a click in the top view picks each object of the map: on a brush's left or right edge.
const Vector WALL(-128, 72, 0);
const Vector WALL_LEFT_PIECE(-128, 72, 0);
const Vector WALL_RIGHT_PIECE(-64, 72, 0);
const Vector TARGET(-32, 72, 0);
const Vector CUTTER(96, 40, 0);
const Vector ENTITY_BRUSH(-128, -80, 0);
const Vector GROUPED(0, -80, 0);
const Vector SCRIPT_BRUSH(-128, -32, 0);
const Vector SECOND_SCRIPT_BRUSH(-48, -32, 0);
// Where the wall, the target and the group's brushes are picked once moved.
const Vector MOVED_WALL(-128, 8, 0);
const Vector MOVED_TARGET(48, -24, 0);
const Vector MOVED_GROUPED(64, -80, 0);

class ReplacingEditsUndo;

// One user step: what is done, and how.
struct Step
{
    const char* name;
    std::function<void(ReplacingEditsUndo&)> run;
};

// A run of steps from the map the fixture draws.
struct Sequence
{
    const char* name;
    std::vector<Step> steps;
};

// A wall, a brush with a cutter over its right end, a func_wall of two brushes and a group of two.
class ReplacingEditsUndo : public MapInMainWindow, public testing::WithParamInterface<Sequence>
{
public:
    using MainWindowFixture::window;
    using MapInMainWindow::ClickButton;
    using MapInMainWindow::CtrlClick;
    using MapInMainWindow::Difference;
    using MapInMainWindow::Done;
    using MapInMainWindow::Drag;
    using MapInMainWindow::Entries;
    using MapInMainWindow::Key;
    using MapInMainWindow::map;
    using MapInMainWindow::Marked;
    using MapInMainWindow::prompts;
    using MapInMainWindow::RunScript;
    using MapInMainWindow::Saved;
    using MapInMainWindow::Trigger;
    using MapInMainWindow::Undone;
    using MapInMainWindow::VIEW_XY;

    ReplacingEditsUndo() : MapInMainWindow(CLASSES)
    {
        DrawBrush(Vector(-128, 48, 0), Vector(-64, 96, 0));
        DrawBrush(Vector(-32, 48, 0), Vector(64, 96, 0));
        DrawBrush(Vector(32, 16, 0), Vector(96, 64, 0));
        DrawBrush(Vector(-128, -96, 0), Vector(-96, -64, 0));
        DrawBrush(Vector(-64, -96, 0), Vector(-32, -64, 0));
        Click(VIEW_XY, ENTITY_BRUSH);
        CtrlClick(Vector(-64, -80, 0));
        Document().TurnSelectionToBrushEntity(Document().m_pFGDLoader->FindClass("func_wall"));
        Key(Qt::Key_Escape);
        DrawBrush(Vector(0, -96, 0), Vector(32, -64, 0));
        DrawBrush(Vector(64, -96, 0), Vector(96, -64, 0));
        Click(VIEW_XY, GROUPED);
        CtrlClick(Vector(64, -80, 0));
        Trigger("miMergeToGroup");
        Key(Qt::Key_Escape);
        // The class "Преобразовать в брашевую сущность" makes.
        QTE_BoundedCopy(Document().m_pGameConfig->m_szDefaultBrushEntity,
                        sizeof(Document().m_pGameConfig->m_szDefaultBrushEntity), "func_wall");
    }

    // A terrain patch drawn with the terrain tool over the box from one corner to the other and made with
    // Enter, the tool left active; the map's last terrain brush.
    QTE_TerrainBrush* DrawTerrain(const Vector& from, const Vector& to)
    {
        ClickButton("btTerrainTool");
        Drag(VIEW_XY, from, to);
        QApplication::setActiveWindow(window.get());
        Key(Qt::Key_Return);
        const MiniVector<QTE_SelectableObject*>& terrains = Document().m_TerrainBrushes;
        return terrains.count ? static_cast<QTE_TerrainBrush*>(terrains[terrains.count - 1]) : nullptr;
    }

    void Select(const Vector& world)
    {
        Click(VIEW_XY, world);
        EXPECT_GT(Document().m_Selection.count, 0u) << "a click picks the object " << Entries();
    }
    // Сделать полым with walls of that thickness typed into the dialog.
    void Hollow(int thickness)
    {
        WhenModalShown(
            [this, thickness](QWidget*)
            {
                hollowDialog.seThickness->setValue(thickness);
                QTest::mouseClick(hollowDialog.btOk, Qt::LeftButton);
            });
        Trigger("miMakeHollow");
        // Keys go to the main window again once the dialog is gone, as the window manager gives it back.
        QApplication::setActiveWindow(window.get());
    }
    // The clip tool cuts the selection along the line dragged in the top view; Enter applies it. X pressed
    // over the view before keeps one side: once the side behind the line, twice the side in front of it.
    void Clip(const Vector& from, const Vector& to, int presses = 0)
    {
        ClickButton("btClipTool");
        Drag(VIEW_XY, from, to);
        for (int press = 0; press < presses; ++press)
            Key(Qt::Key_X);
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    }
    // The entities as the properties window would list them, once the map is saved.
    std::vector<std::string> EntityLines()
    {
        Saved();
        std::vector<std::string> found;
        for (QTE_Entity* entity : Document().m_Entities)
        {
            if (entity != Document().m_pWorldspawn)
                found.push_back(std::string(entity->m_szClassName) + " of " +
                                std::to_string(entity->m_Objects.count) + " brushes" +
                                (entity->FindKey("origin") >= 0 ? " with an origin" : ""));
        }
        return found;
    }

    TQteHollowThicknessDialog hollowDialog{window.get()};
    TQteScriptEditor scriptEditor{window.get()};
};

// Правка > Отменить down to the count of steps done; false when the history would not go there.
bool UndoTo(ReplacingEditsUndo& test, int done)
{
    for (int guard = 0; test.Done() > done && guard < 100; ++guard)
        test.Trigger("miUndo");
    return test.Done() == done;
}

bool RedoTo(ReplacingEditsUndo& test, int done)
{
    for (int guard = 0; test.Done() < done && test.Undone() > 0 && guard < 100; ++guard)
        test.Trigger("miRedo");
    return test.Done() == done;
}

const Step CLIP_WALL{"the wall clipped in two", [](ReplacingEditsUndo& t)
                     {
                         t.Select(WALL);
                         t.Clip(Vector(-96, 32, 0), Vector(-96, 112, 0));
                     }};
const Step HOLLOW_PIECE{"its left piece hollowed", [](ReplacingEditsUndo& t)
                        {
                            t.Select(WALL_LEFT_PIECE);
                            t.Hollow(4);
                        }};
const Step CARVE{"the cutter carved out of the brush under it", [](ReplacingEditsUndo& t)
                 {
                     t.Select(CUTTER);
                     t.Trigger("miCarve");
                 }};
const Step PASTE{"the brush entity and the group copied and pasted over themselves", [](ReplacingEditsUndo& t)
                 {
                     t.Select(ENTITY_BRUSH);
                     t.CtrlClick(GROUPED);
                     t.Key(Qt::Key_C, Qt::ControlModifier);
                     t.Key(Qt::Key_V, Qt::ControlModifier);
                 }};
const Step TO_WORLD{"the brush entity's brushes given back to the world", [](ReplacingEditsUndo& t)
                    {
                        t.Select(ENTITY_BRUSH);
                        t.ClickButton("btToWorldObject");
                    }};
const Step SCRIPT{"two brushes made by a script", [](ReplacingEditsUndo& t)
                  {
                      t.RunScript(t.scriptEditor,
                                  "BrushWork.CreatePrimitiveBrush({x=-128,y=-48,z=0},{x=-80,y=-16,z=16})\n"
                                  "BrushWork.CreatePrimitiveBrush({x=-48,y=-48,z=0},{x=0,y=-16,z=16})");
                  }};
const Step HOLLOW_SCRIPT_BRUSH{"a brush of the script hollowed", [](ReplacingEditsUndo& t)
                               {
                                   t.Select(SCRIPT_BRUSH);
                                   t.Hollow(4);
                               }};
const Step MOVE_TARGET{"the carved brush's piece moved", [](ReplacingEditsUndo& t)
                       {
                           t.Select(TARGET);
                           t.Drag(ReplacingEditsUndo::VIEW_XY, Vector(0, 72, 0), Vector(80, -24, 0));
                       }};
const Step DELETE_GROUP{"the group deleted", [](ReplacingEditsUndo& t)
                        {
                            t.Select(GROUPED);
                            t.Key(Qt::Key_Delete);
                        }};
const Step FLIP_WALL{"the wall's right piece flipped", [](ReplacingEditsUndo& t)
                     {
                         t.Select(WALL_RIGHT_PIECE);
                         t.Trigger("miFlipHorWorld");
                     }};
const Step HOLLOW_OUTSIDE{"a script brush hollowed with walls outside", [](ReplacingEditsUndo& t)
                          {
                              t.Select(SECOND_SCRIPT_BRUSH);
                              t.Hollow(-4);
                          }};
const Step HOLLOW_MOVED{"the moved piece hollowed", [](ReplacingEditsUndo& t)
                        {
                            t.Select(Vector(48, -24, 0));
                            t.Hollow(4);
                        }};
const Step MOVE_WALLS{"the walls of the wall's piece moved", [](ReplacingEditsUndo& t)
                      {
                          t.Select(WALL_LEFT_PIECE);
                          t.Drag(ReplacingEditsUndo::VIEW_XY, Vector(-112, 72, 0), Vector(-112, 16, 0));
                      }};
const Step CLIP_CUTTER{"the cutter clipped", [](ReplacingEditsUndo& t)
                       {
                           t.Select(CUTTER);
                           t.Clip(Vector(64, 0, 0), Vector(64, 80, 0));
                       }};
// A click on a grouped brush selects its group, which the clip tool hides with the rest of the selection
// while it shows its preview; the cut must leave the group shown, since the map stores that flag.
const Step CLIP_GROUP{"a grouped brush clipped", [](ReplacingEditsUndo& t)
                      {
                          t.Select(GROUPED);
                          t.Clip(Vector(16, -112, 0), Vector(16, -48, 0));
                      }};
const Step DELETE_SCRIPT_WALLS{"the walls of the first script brush deleted", [](ReplacingEditsUndo& t)
                               {
                                   t.Select(SCRIPT_BRUSH);
                                   t.Key(Qt::Key_Delete);
                               }};
const Step FLIP_OUTSIDE_WALLS{"the outside walls flipped", [](ReplacingEditsUndo& t)
                              {
                                  t.Select(Vector(-52, -32, 0));
                                  t.Trigger("miFlipHorWorld");
                              }};

const Step HOLLOW_ENTITY{"the func_wall hollowed", [](ReplacingEditsUndo& t)
                         {
                             t.Select(ENTITY_BRUSH);
                             t.Hollow(4);
                         }};
const Step CARVE_ENTITY_AWAY{"a copy of the func_wall pasted over it and carved out",
                             [](ReplacingEditsUndo& t)
                             {
                                 t.Select(ENTITY_BRUSH);
                                 t.Key(Qt::Key_C, Qt::ControlModifier);
                                 t.Key(Qt::Key_V, Qt::ControlModifier);
                                 t.Trigger("miCarve");
                             }};
// The cutter, dragged by its middle, covers the right half of the func_wall's first brush and the left
// half of its second.
const Step CARVE_ENTITY_PART{"the cutter moved over the func_wall and carved", [](ReplacingEditsUndo& t)
                             {
                                 t.Select(CUTTER);
                                 t.Drag(ReplacingEditsUndo::VIEW_XY, Vector(64, 40, 0), Vector(-80, -72, 0));
                                 t.Trigger("miCarve");
                             }};

const Step MOVE_WALL{"the wall moved", [](ReplacingEditsUndo& t)
                     {
                         t.Select(WALL);
                         t.Drag(ReplacingEditsUndo::VIEW_XY, Vector(-96, 72, 0), Vector(-96, 8, 0));
                     }};
// Each dragged by the centre handle of the box around the selection.
const Step MOVE_WHOLE_TARGET{"the target moved", [](ReplacingEditsUndo& t)
                             {
                                 t.Select(TARGET);
                                 t.Drag(ReplacingEditsUndo::VIEW_XY, Vector(16, 72, 0), Vector(96, -24, 0));
                             }};
const Step MOVE_GROUP{"the group moved", [](ReplacingEditsUndo& t)
                      {
                          t.Select(GROUPED);
                          t.Drag(ReplacingEditsUndo::VIEW_XY, Vector(48, -80, 0), Vector(112, -80, 0));
                      }};
// The group goes into the new one whole, which holds a group then.
const Step GROUP_WALL{"the moved wall and the group grouped with Ctrl+G", [](ReplacingEditsUndo& t)
                      {
                          t.Select(MOVED_WALL);
                          t.CtrlClick(GROUPED);
                          t.Key(Qt::Key_G, Qt::ControlModifier);
                      }};
const Step GROUP_PIECES{"the wall's pieces grouped with Ctrl+G", [](ReplacingEditsUndo& t)
                        {
                            t.Select(WALL_LEFT_PIECE);
                            t.CtrlClick(WALL_RIGHT_PIECE);
                            t.Key(Qt::Key_G, Qt::ControlModifier);
                        }};
const Step UNGROUP_WALL{"the wall's group ungrouped with Ctrl+U", [](ReplacingEditsUndo& t)
                        {
                            t.Select(MOVED_WALL);
                            t.Key(Qt::Key_U, Qt::ControlModifier);
                        }};
const Step UNGROUP_MOVED{"the moved group ungrouped", [](ReplacingEditsUndo& t)
                         {
                             t.Select(MOVED_GROUPED);
                             t.Trigger("miUngroup");
                         }};
// The properties window the new entity opens stays open; the main window is given back as a window manager
// gives it at the next click.
Step MakeBrushEntity(const char* name, const Vector& first, const Vector& second)
{
    return {name, [first, second](ReplacingEditsUndo& t)
            {
                t.Select(first);
                t.CtrlClick(second);
                t.ClickButton("btTurnToBrushEntity");
                QApplication::setActiveWindow(t.window.get());
            }};
}
// A click on a grouped brush picks the group with both its brushes, which leave it for the entity.
const Step GROUP_TO_ENTITY{"the moved group's brushes made a func_wall", [](ReplacingEditsUndo& t)
                           {
                               t.Select(MOVED_GROUPED);
                               t.ClickButton("btTurnToBrushEntity");
                               QApplication::setActiveWindow(t.window.get());
                           }};
const Step HOLLOW_WALL_ENTITY{"the func_wall of the wall hollowed", [](ReplacingEditsUndo& t)
                              {
                                  t.Select(MOVED_WALL);
                                  t.Hollow(4);
                              }};
const Step WALL_TO_ENTITY =
    MakeBrushEntity("the moved wall and target made a func_wall", MOVED_WALL, MOVED_TARGET);
const Step PIECES_TO_ENTITY =
    MakeBrushEntity("the wall's pieces made a func_wall", WALL_LEFT_PIECE, WALL_RIGHT_PIECE);

// Each step done, then undone back to the start and redone to the end: each step marks the map and the
// map saved at each point of the way is the one saved there on the way out.
void ExpectEachStepUndoneAndRedone(ReplacingEditsUndo& test, const std::vector<Step>& steps)
{
    struct Point
    {
        const char* step;
        int done;
        std::string bytes;
    };
    std::vector<Point> points{{"the start", test.Done(), test.Saved()}};
    ASSERT_FALSE(points[0].bytes.empty());
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.run(test);
        EXPECT_EQ(ShownCaption(*test.map), test.Marked()) << "the edit marks the map";
        points.push_back({step.name, test.Done(), test.Saved()});
        ASSERT_NE(points.back().bytes, points[points.size() - 2].bytes) << "the step changed the map";
        ASSERT_GT(points.back().done, points[points.size() - 2].done) << "the step is in the history";
    }
    for (size_t i = points.size() - 1; i > 0; --i)
    {
        SCOPED_TRACE(std::string("undone: ") + points[i].step);
        ASSERT_TRUE(UndoTo(test, points[i - 1].done)) << test.Entries();
        EXPECT_EQ(ShownCaption(*test.map), test.Marked());
        EXPECT_EQ(ReplacingEditsUndo::Difference(test.Saved(), points[i - 1].bytes), "");
    }
    for (size_t i = 1; i < points.size(); ++i)
    {
        SCOPED_TRACE(std::string("redone: ") + points[i].step);
        ASSERT_TRUE(RedoTo(test, points[i].done)) << test.Entries();
        EXPECT_EQ(ShownCaption(*test.map), test.Marked());
        EXPECT_EQ(ReplacingEditsUndo::Difference(test.Saved(), points[i].bytes), "");
    }
}

TEST_P(ReplacingEditsUndo, EachStepUndoneAndRedoneGivesBackTheMapSavedThere)
{
    ExpectEachStepUndoneAndRedone(*this, GetParam().steps);
}

namespace
{
// "Преобразовать в браши" clicked in the terrain window and answered yes.
Step ConvertTerrain(TQteTerrainEditor& terrainEditor, const char* name)
{
    return {name, [&terrainEditor](ReplacingEditsUndo& t)
            {
                t.prompts.yesNoAnswers = {true};
                QTest::mouseClick(terrainEditor.btConvertToBrushes, Qt::LeftButton);
                QApplication::setActiveWindow(t.window.get());
            }};
}
} // namespace

// A raised terrain patch made into brushes by the terrain window's "Преобразовать в браши".
TEST_F(ReplacingEditsUndo, TerrainMadeIntoBrushesIsUndoneAndRedone)
{
    ValueScope<int> resolution(EditorOptions.m_iDefTerrainBrushResoulution, 2);
    TQteTerrainEditor terrainEditor(window.get());
    QTE_TerrainBrush* terrain = DrawTerrain(Vector(32, -64, 0), Vector(128, 0, 0));
    ClickButton("btSelectionTool");
    ASSERT_EQ(Document().m_TerrainBrushes.count, 1u);
    QTE_TerrainFace* top = terrain->m_pFaces[0];
    ASSERT_GT(top->m_GridVertices.count, 4u);
    top->m_GridVertices[4].z += 32.0f;
    terrainEditor.SetEditedFace(top);
    ExpectEachStepUndoneAndRedone(*this, {ConvertTerrain(terrainEditor, "the terrain made into brushes")});
    EXPECT_EQ(Document().m_TerrainBrushes.count, 0u);
}

namespace
{
// A brush's box, rounded to a hundredth, for comparing brushes written out and read back.
std::string BoxText(const QTE_BrushObject* brush)
{
    std::string text;
    for (const Vector* corner : {&brush->m_Bounds.mins, &brush->m_Bounds.maxs})
        for (float value : {corner->x, corner->y, corner->z})
            text += std::to_string(std::lround(value * 100.0f)) + " ";
    return text;
}

std::vector<std::string> BoxTexts(QTE_Document& document)
{
    std::vector<std::string> boxes;
    for (QTE_SelectableObject* object : document.m_Objects)
        if (object->Classify() == SO_BRUSH)
            boxes.push_back(BoxText(static_cast<QTE_BrushObject*>(object)));
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

// Twice the area the face covers seen from above.
float AreaFromAbove(const QTE_MapFace* face)
{
    float area = 0.0f;
    for (int i = 0; i < face->m_iVertexCount; ++i)
    {
        const Vector& a = face->m_pVertices[i];
        const Vector& b = face->m_pVertices[(i + 1) % face->m_iVertexCount];
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area);
}
} // namespace

// The terrain tool's click on a patch's edge in the top view picks its side; "Преобразовать в браши" then
// makes brushes of the patch's surface all the same: solids over the whole patch whose tops are its grid,
// which Файл > Экспорт writes and Импорт reads back whole. Undo and redo give back the saved maps.
TEST_F(ReplacingEditsUndo, TerrainPickedByItsEdgeBecomesSolidBrushesOfItsShapeThatExportAndImportKeep)
{
    LoadProgramMapPlugins(app.dir().path());
    ValueScope<int> resolution(EditorOptions.m_iDefTerrainBrushResoulution, 2);
    TQteTerrainEditor terrainEditor(window.get());
    // Away from the map's brushes, so that the press starts a new box.
    const QTE_TerrainBrush* terrain = DrawTerrain(Vector(112, -48, 0), Vector(176, 16, 0));
    ASSERT_EQ(Document().m_TerrainBrushes.count, 1u);
    QTE_TerrainFace* top = terrain->m_pFaces[0];
    ASSERT_EQ(top->m_GridVertices.count, 9u);
    top->m_GridVertices[4].z += 32.0f;
    const std::vector<Vector> surface(top->m_GridVertices.begin(), top->m_GridVertices.end());
    const float base = terrain->m_Bounds.mins.z;

    // The click on the patch's near edge in the top view.
    Click(VIEW_XY, Vector(144, -48, 0));
    ASSERT_NE(terrainEditor.editedFace, nullptr) << Entries();
    ASSERT_NE(terrainEditor.editedFace, top) << "the click on the edge picks a side of the patch";
    const size_t others = Brushes().size();
    ExpectEachStepUndoneAndRedone(
        *this, {ConvertTerrain(terrainEditor, "the terrain picked by its edge made into brushes")});
    EXPECT_EQ(Document().m_TerrainBrushes.count, 0u);
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;

    // Two prisms a cell, each standing on the patch's base with its top on the grid, covering the patch.
    const std::vector<QTE_BrushObject*> brushes = Brushes();
    ASSERT_EQ(brushes.size(), others + 8) << Entries();
    float covered = 0.0f;
    for (size_t i = others; i < brushes.size(); ++i)
    {
        const QTE_BrushObject* prism = brushes[i];
        const BBox& box = prism->m_Bounds;
        EXPECT_GT(box.maxs.x - box.mins.x, 1.0f) << BoxText(prism);
        EXPECT_GT(box.maxs.y - box.mins.y, 1.0f) << BoxText(prism);
        EXPECT_GT(box.maxs.z - box.mins.z, 1.0f) << BoxText(prism);
        EXPECT_EQ(box.mins.z, base) << BoxText(prism);
        ASSERT_GE(prism->m_Faces.count, 4u);
        const QTE_MapFace* cover = prism->m_Faces[0];
        for (int k = 0; k < cover->m_iVertexCount; ++k)
            EXPECT_NE(std::find(surface.begin(), surface.end(), cover->m_pVertices[k]), surface.end())
                << "a top corner off the grid: " << BoxText(prism);
        covered += AreaFromAbove(cover) / 2.0f;
    }
    EXPECT_FLOAT_EQ(covered, 64.0f * 64.0f);

    const std::vector<std::string> written = BoxTexts(Document());
    const std::string exported = app.dir().file("terrain.map");
    prompts.savePaths = {exported};
    MenuItemNamed(window->miExport, "Half-Life v.220 Map ( *.map )")->trigger();
    QCoreApplication::processEvents();
    prompts.openPaths = {exported};
    MenuItemNamed(window->miImport, "Half-Life v.220 Map ( *.map )")->trigger();
    QCoreApplication::processEvents();
    QTE_Document* imported = window->ActiveDocument();
    ASSERT_NE(imported, &Document());
    EXPECT_EQ(BoxTexts(*imported), written);
}

// The func_wall and the group grouped together, then cut and pasted: the paste makes the outer group and
// the one inside it again, and redo remakes them with the outer one first, which must not swap their
// places in the saved map.
TEST_F(ReplacingEditsUndo, AGroupHoldingAGroupCutAndPastedIsUndoneAndRedone)
{
    Select(ENTITY_BRUSH);
    CtrlClick(GROUPED);
    Trigger("miMergeToGroup");
    Key(Qt::Key_Escape);
    const Step cutPaste{"the outer group cut and pasted", [](ReplacingEditsUndo& t)
                        {
                            t.Select(GROUPED);
                            t.Key(Qt::Key_X, Qt::ControlModifier);
                            t.Key(Qt::Key_V, Qt::ControlModifier);
                        }};
    ExpectEachStepUndoneAndRedone(*this, {cutPaste});
}

// A script that makes brushes and entities and sets keys on them and on the func_wall that was there is one
// step of the history, "Скрипт": Ctrl+Z gives back the map saved before it, Ctrl+Y the map saved after.
TEST_F(ReplacingEditsUndo, AScriptRunIsOneStepUndoneAndRedoneWhole)
{
    const QTE_Entity* wall = nullptr;
    for (const QTE_Entity* entity : Document().m_Entities)
    {
        if (std::string(entity->m_szClassName) == "func_wall")
            wall = entity;
    }
    ASSERT_NE(wall, nullptr);
    const std::string wallId = std::to_string(wall->m_iObjectId);
    const std::string before = Saved();
    const int done = Done();
    RunScript(scriptEditor,
              ("for i = 0, 29 do\n"
               "  BrushWork.CreatePrimitiveBrush({x=i*40-600,y=-400,z=0},{x=i*40-570,y=-370,z=32})\n"
               "  local id = EntWork.CreateEntity(\"info_player_start\", {x=i*40-584,y=-300,z=16})\n"
               "  EntWork.SetEntityKey(id, \"targetname\", \"старт\" .. i)\n"
               "end\n"
               "EntWork.SetEntityKey(" +
               wallId + ", \"rendermode\", \"5\")\nEntWork.SetEntityKey(" + wallId +
               ", \"targetname\", \"стена\")")
                  .c_str());
    EXPECT_EQ(ShownCaption(*map), Marked());
    const std::string after = Saved();
    ASSERT_NE(after, before);
    EXPECT_EQ(Done(), done + 1) << Entries();
    const std::vector<std::string> entries = HistoryEntries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Скрипт"), entries.end()) << Entries();

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Done(), done) << Entries();
    EXPECT_EQ(ShownCaption(*map), Marked());
    EXPECT_EQ(Difference(Saved(), before), "");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ShownCaption(*map), Marked());
    EXPECT_EQ(Difference(Saved(), after), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), before), "");
}

// The brush a script makes last is drawn inside the gizmo's handles, and is what the commands on the
// selection take: Вырезать в carves it out of the wall under it.
TEST_F(ReplacingEditsUndo, TheBrushAScriptMadeIsTheSelection)
{
    RunScript(scriptEditor, "BrushWork.CreatePrimitiveBrush({x=-200,y=-200,z=0},{x=-180,y=-180,z=16})\n"
                            "BrushWork.CreatePrimitiveBrush({x=-112,y=40,z=-8},{x=-80,y=104,z=8})");
    ASSERT_EQ(Document().m_Selection.count, 1u);
    const QTE_SelectableObject* made = Document().m_Selection[0];
    EXPECT_EQ(made->m_Bounds.mins, Vector(-112, 40, -8));
    EXPECT_TRUE(made->m_bSelected);
    const std::string scripted = Saved();
    const int done = Done();
    ConsoleLines console;
    Trigger("miCarve");
    EXPECT_FALSE(console.Contains("ничего не выделено"));
    EXPECT_EQ(Done(), done + 1) << Entries();
    EXPECT_NE(Saved(), scripted);
}

// A script run while the vertex tool stays chosen over the wall: the brush it made last is the selection,
// and a corner of it dragged and kept with Enter is one step of its own, which Ctrl+Z takes back to the
// map the script left.
TEST_F(ReplacingEditsUndo, ACornerOfABrushAScriptSelectedUnderTheVertexToolIsOneStep)
{
    Select(WALL);
    ClickButton("btVertexTool");
    RunScript(scriptEditor, "BrushWork.CreatePrimitiveBrush({x=-48,y=-48,z=0},{x=0,y=-16,z=16})");
    ASSERT_EQ(Document().m_Selection.count, 1u);
    ASSERT_EQ(Document().m_Selection[0]->m_Bounds.mins, Vector(-48, -48, 0));
    const std::string scripted = Saved();
    const int done = Done();

    MoveTo(VIEW_XY, Vector(0, -16, 0));
    Press(VIEW_XY, 2);
    MoveTo(VIEW_XY, Vector(16, 0, 0));
    Frame(VIEW_XY);
    Release(VIEW_XY);
    Key(Qt::Key_Return);
    const std::string edited = Saved();
    ASSERT_NE(Difference(edited, scripted), "") << "the corner moved";
    EXPECT_EQ(Done(), done + 1) << Entries();

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ShownCaption(*map), Marked());
    EXPECT_EQ(Difference(Saved(), scripted), "") << "Ctrl+Z takes the corner back, the brush stays";
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Difference(Saved(), edited), "");
}

// The func_wall's brushes hollowed or carved: it stays a brush entity holding the walls and pieces, and
// goes with its brushes when a carve leaves none, rather than stay behind, empty, as a point entity that
// saving would give an "origin" key. Each edit is undone whole.
TEST_F(ReplacingEditsUndo, ABrushEntityKeepsItsHollowedAndCarvedBrushesAndGoesWithTheLastOne)
{
    const auto entities = [this] { return EntityLines(); };
    using List = std::vector<std::string>;
    const std::string start = Saved();
    const int done = Done();
    ASSERT_EQ(entities(), List{"func_wall of 2 brushes"});
    const struct
    {
        const Step& step;
        List after;
        size_t brushes;
    } cases[] = {
        {HOLLOW_ENTITY, {"func_wall of 12 brushes"}, 17},
        {CARVE_ENTITY_PART, {"func_wall of 2 brushes"}, 7},
        {CARVE_ENTITY_AWAY, {"func_wall of 2 brushes"}, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.step.name);
        c.step.run(*this);
        EXPECT_EQ(entities(), c.after);
        EXPECT_EQ(Brushes().size(), c.brushes);
        ASSERT_TRUE(UndoTo(*this, done)) << Entries();
        EXPECT_EQ(Difference(Saved(), start), "");
        EXPECT_EQ(entities(), List{"func_wall of 2 brushes"});
    }
}

// The func_wall clipped along a line right of it, keeping one side: the side without its brushes takes
// the entity with them in the same step, rather than leave it, empty, as a point entity that saving gives
// an "origin" key its undo kept; the other side keeps it whole. Undo and redo give back the saved maps.
TEST_F(ReplacingEditsUndo, AClipKeepingOneSideTakesABrushEntityItLeavesWithoutBrushes)
{
    using List = std::vector<std::string>;
    const std::string start = Saved();
    const int done = Done();
    const struct
    {
        int presses;
        List after;
        size_t brushes;
    } cases[] = {
        {1, {}, 5},
        {2, {"func_wall of 2 brushes"}, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.presses);
        Select(ENTITY_BRUSH);
        const int selected = Done();
        Clip(Vector(-16, -112, 0), Vector(-16, -48, 0), c.presses);
        EXPECT_EQ(Done(), selected + 1) << Entries();
        EXPECT_EQ(EntityLines(), c.after);
        EXPECT_EQ(Brushes().size(), c.brushes);
        const std::string clipped = Saved();
        ASSERT_TRUE(UndoTo(*this, selected)) << Entries();
        EXPECT_EQ(Difference(Saved(), start), "");
        EXPECT_EQ(EntityLines(), List{"func_wall of 2 brushes"});
        ASSERT_TRUE(RedoTo(*this, selected + 1)) << Entries();
        EXPECT_EQ(Difference(Saved(), clipped), "");
        ASSERT_TRUE(UndoTo(*this, done)) << Entries();
    }
}

// A func_wall of two overlapping brushes, selected by a click and carved: each brush cuts the other, and
// the entity, still selected, holds the two pieces, which the selection does not list. Ctrl+X takes the
// entity whole, pieces and all, and Ctrl+V brings it back; before, the cut took the entity alone and cut
// its pieces loose into the world.
TEST_F(ReplacingEditsUndo, ASelectedBrushEntityCarvedByItsOwnBrushesIsCutAndPastedWhole)
{
    DrawBrush(Vector(-128, -48, 0), Vector(-64, -16, 0));
    DrawBrush(Vector(-96, -48, 0), Vector(-32, -16, 0));
    Select(Vector(-128, -32, 0));
    CtrlClick(Vector(-32, -32, 0));
    ASSERT_EQ(Document().m_Selection.count, 2u);
    Document().TurnSelectionToBrushEntity(Document().m_pFGDLoader->FindClass("func_wall"));
    Key(Qt::Key_Escape);
    const int start = Done();

    Select(Vector(-128, -32, 0));
    Trigger("miCarve");
    using List = std::vector<std::string>;
    ASSERT_EQ(EntityLines(), (List{"func_wall of 2 brushes", "func_wall of 2 brushes"}));
    const size_t brushes = Brushes().size();
    const std::string carved = Saved();
    const int done = Done();

    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(EntityLines(), List{"func_wall of 2 brushes"});
    EXPECT_EQ(Brushes().size(), brushes - 2) << "the cut takes both pieces";
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(EntityLines(), (List{"func_wall of 2 brushes", "func_wall of 2 brushes"}));
    EXPECT_EQ(Brushes().size(), brushes);

    // Delete takes it whole too, and undo brings back the carved map, then the one before the carve.
    Select(Vector(-128, -32, 0));
    Key(Qt::Key_Delete);
    EXPECT_EQ(EntityLines(), List{"func_wall of 2 brushes"});
    EXPECT_EQ(Brushes().size(), brushes - 2);
    ASSERT_TRUE(UndoTo(*this, done)) << Entries();
    EXPECT_EQ(Difference(Saved(), carved), "");
    ASSERT_TRUE(UndoTo(*this, start)) << Entries();
    EXPECT_EQ(EntityLines(), (List{"func_wall of 2 brushes", "func_wall of 2 brushes"}));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ReplacingEditsUndo,
    testing::Values(Sequence{"ClipAndHollow", {CLIP_WALL, HOLLOW_PIECE}},
                    Sequence{"Carve", {CARVE, MOVE_TARGET}}, Sequence{"PasteOver", {PASTE, DELETE_GROUP}},
                    Sequence{"ToWorld", {TO_WORLD, CARVE}}, Sequence{"GroupClipped", {CLIP_GROUP, CLIP_WALL}},
                    Sequence{"BrushEntity", {HOLLOW_ENTITY, CARVE_ENTITY_PART}},
                    Sequence{"ScriptBrushes", {SCRIPT, HOLLOW_SCRIPT_BRUSH, HOLLOW_OUTSIDE}},
                    Sequence{"MoveThenGroup", {MOVE_WALL, GROUP_WALL}},
                    Sequence{"MoveThenUngroup", {MOVE_GROUP, UNGROUP_MOVED}},
                    // The first of two groups dissolved: the second takes its place in the list.
                    Sequence{"UngroupBeforeAnother", {CLIP_WALL, GROUP_PIECES, MOVE_GROUP, UNGROUP_MOVED}},
                    Sequence{"MoveThenBrushEntity", {MOVE_WALL, MOVE_WHOLE_TARGET, WALL_TO_ENTITY}},
                    Sequence{"ClipThenBrushEntity", {CLIP_WALL, PIECES_TO_ENTITY}},
                    Sequence{"MoveThenGroupToBrushEntity", {MOVE_GROUP, GROUP_TO_ENTITY}},
                    Sequence{"RegroupedAndEdited",
                             {MOVE_WALL, GROUP_WALL, UNGROUP_WALL, MOVE_WHOLE_TARGET, WALL_TO_ENTITY,
                              MOVE_GROUP, UNGROUP_MOVED, HOLLOW_WALL_ENTITY}},
                    Sequence{"SixteenStepRun",
                             {SCRIPT, CLIP_WALL, HOLLOW_PIECE, CARVE, MOVE_TARGET, PASTE, FLIP_WALL,
                              HOLLOW_SCRIPT_BRUSH, TO_WORLD, DELETE_GROUP, HOLLOW_OUTSIDE, HOLLOW_MOVED,
                              MOVE_WALLS, CLIP_CUTTER, DELETE_SCRIPT_WALLS, FLIP_OUTSIDE_WALLS}}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });
} // namespace
