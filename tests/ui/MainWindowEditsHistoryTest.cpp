// Each menu item, toolbar button, key and context-menu item of the main window that changes the map, used on
// a small map as a user uses it: it adds exactly one step to the history list and marks the map; Ctrl+Z
// gives back the map saved before it byte for byte, and Ctrl+Y the map saved after it.
#include "core/common/BoundedCopy.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/FGDLoader.h"
#include "document/GameConfig.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QteHollowThicknessDialog.h"
#include "ui/QteInsertObjectForm.h"
#include "ui/QteObjectPropsWnd.h"
#include "ui/QteScriptEditor.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace
{
// FGD text for the test map: worldspawn, func_wall with one integer rendermode key, and
// info_target as a 16-unit point class.
constexpr const char* SMALL_MAP_CLASSES =
    "@SolidClass = worldspawn : \"World\" []\n"
    "@SolidClass = func_wall : \"Wall\" [ rendermode(integer) : \"Render mode\" : 0 ]\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = info_target : \"Target\" []\n";

// Where a click in the top view picks each object of the map: on a brush's left edge.
const Vector WALL_EDGE(-128, 72, 0);
// Each pick point lies on the left edge of one brush. For example, WALL_EDGE (-128, 72) has the x
// of the wall's minimum corner, and its y is inside 48..96. CUTTER_EDGE (32, 40) is on the cutter
// drawn from (32, 32) to (96, 48).
const Vector CUTTER_EDGE(32, 40, 0);
// On the brush from (-128, -96) to (-96, -64) that the constructor turns into a func_wall.
const Vector FUNC_WALL_EDGE(-128, -80, 0);
// On the group's two brushes, which span x 0..32 and 64..96 and both lie in y -96..-64.
const Vector GROUP_FIRST_EDGE(0, -80, 0);
const Vector GROUP_SECOND_EDGE(64, -80, 0);
// Empty ground in the top view.
const Vector EMPTY_GROUND(128, -48, 0);

// Declared ahead so that Edit's functions can take the fixture by reference.
class EditsHistory;

// One way of changing the map: what is chosen first, then the change itself.
struct Edit
{
    // Test name suffix, which must be unique and a valid identifier.
    const char* name;
    // Runs before the "before" snapshot, so any selection or copy it does is not counted as part
    // of the edit.
    std::function<void(EditsHistory&)> choose;
    // The action measured: it must add exactly one history step.
    std::function<void(EditsHistory&)> change;
};

// Lets gtest print a parameter as its name instead of raw bytes.
void PrintTo(const Edit& edit, std::ostream* out)
{
    *out << edit.name;
}

// A wall, a brush with a cutter over its right end, a func_wall of one brush and a group of two.
class EditsHistory : public MapInMainWindow, public testing::WithParamInterface<Edit>
{
public:
    using MainWindowFixture::window;
    using MapInMainWindow::Click;
    using MapInMainWindow::ClickButton;
    using MapInMainWindow::CtrlClick;
    using MapInMainWindow::Document;
    using MapInMainWindow::Drag;
    using MapInMainWindow::Key;
    using MapInMainWindow::MoveTo;
    using MapInMainWindow::RunScript;
    using MapInMainWindow::Trigger;
    using MapInMainWindow::VIEW_XY;

    // Builds the map from the class text. The default brush entity class is set to func_wall, and
    // the brushes are drawn in the order that gives the pick points above. The fourth brush
    // becomes a func_wall, the last two are merged into a group, and Escape clears the selection.
    EditsHistory() : MapInMainWindow(SMALL_MAP_CLASSES)
    {
        // The class "Преобразовать в брашевую сущность" makes.
        QTE_BoundedCopy(Document().m_pGameConfig->m_szDefaultBrushEntity,
                        sizeof(Document().m_pGameConfig->m_szDefaultBrushEntity), "func_wall");
        // Wall first, then the large brush with the cutter drawn over its right end.
        DrawBrush(Vector(-128, 48, 0), Vector(-64, 96, 0));
        DrawBrush(Vector(-32, 16, 0), Vector(64, 64, 0));
        DrawBrush(Vector(32, 32, 0), Vector(96, 48, 0));
        DrawBrush(Vector(-128, -96, 0), Vector(-96, -64, 0));
        // The func_wall brush is picked by a click before it is converted.
        Select(FUNC_WALL_EDGE);
        Document().TurnSelectionToBrushEntity(Document().m_pFGDLoader->FindClass("func_wall"));
        DrawBrush(Vector(0, -96, 0), Vector(32, -64, 0));
        DrawBrush(Vector(64, -96, 0), Vector(96, -64, 0));
        Select(GROUP_FIRST_EDGE);
        CtrlClick(GROUP_SECOND_EDGE);
        // The group is made through the menu item, the same path the user takes.
        Trigger("miMergeToGroup");
        Key(Qt::Key_Escape);
    }

    // ASSERT_GT in this void helper returns only from the helper. The test still sees a failure
    // when the click picks nothing.
    void Select(const Vector& world)
    {
        Click(VIEW_XY, world);
        ASSERT_GT(Document().m_Selection.count, 0u) << "a click picks the object";
    }
    // A box drawn with the select tool over empty ground, where nothing is picked.
    void DrawBox(const Vector& from, const Vector& to)
    {
        // The drag starts on empty ground, so the select tool draws a box instead of moving an
        // object, and the box gizmo must then show.
        Drag(VIEW_XY, from, to);
        ASSERT_TRUE(Document().m_pBoxGizmo->IsVisible());
    }
    // The main window's keys again once a window the edit showed is gone, as the window manager gives
    // them back.
    void BackToMainWindow()
    {
        // Closes the properties window if an edit showed it, then gives activation back to the
        // frame so later keys reach the map.
        if (properties.isVisible())
            properties.close();
        QApplication::setActiveWindow(window.get());
    }
    // Сделать полым with walls of that thickness typed into the dialog.
    void Hollow(const std::function<void()>& command)
    {
        // The handler is set up before the command, since it must act while the modal dialog is
        // open: it sets thickness 4 and presses OK.
        WhenModalShown(
            [this](QWidget*)
            {
                hollowDialog.seThickness->setValue(4);
                QTest::mouseClick(hollowDialog.btOk, Qt::LeftButton);
            });
        command();
        BackToMainWindow();
    }
    // Ins: the class typed into the filter, its node double-clicked.
    void Insert(const char* className)
    {
        WhenModalShown(
            [this, className](QWidget*)
            {
                // The class name is typed into the filter, then the tree is searched for an exact
                // match at any depth.
                QTest::keyClicks(insertForm.leFilter, className);
                const QList<QTreeWidgetItem*> found =
                    insertForm.tvObjects->findItems(className, Qt::MatchExactly | Qt::MatchRecursive);
                // If the class is not found, nothing is clicked and no object is inserted, so the
                // step-count check fails.
                if (!found.isEmpty())
                {
                    insertForm.tvObjects->scrollToItem(found.front());
                    const QPoint at = insertForm.tvObjects->visualItemRect(found.front()).center();
                    // A single click selects the node first; the double-click then inserts that
                    // class.
                    QTest::mouseClick(insertForm.tvObjects->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(insertForm.tvObjects->viewport(), Qt::LeftButton, {}, at);
                }
                // A form still open after the double-click is closed so that the modal call
                // returns.
                if (insertForm.isVisible())
                    insertForm.close();
            });
        Key(Qt::Key_Insert);
        BackToMainWindow();
    }
    // A right click in the top view over the world point; the item of that caption in the menu it
    // opens, or in one of its submenus, chosen.
    void ContextMenuItem(const Vector& world, const char* caption)
    {
        MoveTo(VIEW_XY, world);
        // Press and release happen at the point MoveTo set. processEvents lets the popup appear
        // before it is looked up.
        Press(VIEW_XY, 1, Qt::RightButton);
        Release(VIEW_XY, Qt::RightButton);
        QCoreApplication::processEvents();
        // The view's menu is found as the application's active popup, not through the view.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "the right click opens the view's menu";
        QAction* item = FindItem(menu, QString::fromUtf8(caption));
        ASSERT_NE(item, nullptr) << caption;
        // The menu is closed before the item is triggered, so the action runs with no popup open.
        menu->close();
        item->trigger();
        QCoreApplication::processEvents();
        BackToMainWindow();
    }

    TQteHollowThicknessDialog hollowDialog{window.get()};
    TQteScriptEditor scriptEditor{window.get()};
    TQteInsertObjectForm insertForm{window.get()};
    TQteObjectPropsWnd properties{window.get()};

private:
    // Depth first: a submenu is searched completely before later items, and the first action with
    // that exact text wins. Submenu entries themselves are never matched.
    static QAction* FindItem(QMenu* menu, const QString& caption)
    {
        for (QAction* action : menu->actions())
        {
            if (action->menu())
            {
                if (QAction* found = FindItem(action->menu(), caption))
                    return found;
            }
            else if (action->text() == caption)
                return action;
        }
        return nullptr;
    }
};

void SelectWall(EditsHistory& t)
{
    t.Select(WALL_EDGE);
}

void SelectCutter(EditsHistory& t)
{
    t.Select(CUTTER_EDGE);
}

void SelectGroupAndWall(EditsHistory& t)
{
    t.Select(GROUP_FIRST_EDGE);
    // Ctrl-click adds the wall to the already picked group.
    t.CtrlClick(WALL_EDGE);
}

void ChooseNothing(EditsHistory& t)
{
    // Escape with nothing to choose leaves the selection empty.
    t.Key(Qt::Key_Escape);
}

// One test per row, named from the first field. Paste rows copy in choose, so the copy is not part
// of the measured step.
const Edit EDITS[] = {
    {"CutMenu", SelectWall, [](EditsHistory& t) { t.Trigger("miCut"); }},
    {"CutButton", SelectWall, [](EditsHistory& t) { t.ClickButton("btCut"); }},
    {"CtrlX", SelectWall, [](EditsHistory& t) { t.Key(Qt::Key_X, Qt::ControlModifier); }},
    {"PasteMenu",
     [](EditsHistory& t)
     {
         t.Select(GROUP_FIRST_EDGE);
         t.Key(Qt::Key_C, Qt::ControlModifier);
     },
     [](EditsHistory& t) { t.Trigger("miPaste"); }},
    {"PasteButton",
     [](EditsHistory& t)
     {
         t.Select(FUNC_WALL_EDGE);
         t.ClickButton("btCopy");
     },
     [](EditsHistory& t) { t.ClickButton("btPaste"); }},
    {"CtrlV",
     [](EditsHistory& t)
     {
         t.Select(WALL_EDGE);
         t.Key(Qt::Key_C, Qt::ControlModifier);
     },
     [](EditsHistory& t) { t.Key(Qt::Key_V, Qt::ControlModifier); }},
    {"DeleteKey", SelectGroupAndWall, [](EditsHistory& t) { t.Key(Qt::Key_Delete); }},
    {"DeleteMenu", SelectWall, [](EditsHistory& t) { t.Trigger("miDelete"); }},
    {"ShiftDelete", SelectWall, [](EditsHistory& t) { t.Key(Qt::Key_Delete, Qt::ShiftModifier); }},
    {"FlipHorizontallyAboutTheCentre", SelectGroupAndWall,
     [](EditsHistory& t) { t.Trigger("miFlipHorOrigin"); }},
    {"FlipVerticallyAboutTheCentre", SelectGroupAndWall,
     [](EditsHistory& t) { t.Trigger("miFlipVerOrigin"); }},
    {"FlipHorizontallyAboutTheWorld", SelectWall, [](EditsHistory& t) { t.Trigger("miFlipHorWorld"); }},
    {"FlipVerticallyAboutTheWorld", SelectWall, [](EditsHistory& t) { t.Trigger("N3"); }},
    {"CtrlJ", SelectWall, [](EditsHistory& t) { t.Key(Qt::Key_J, Qt::ControlModifier); }},
    {"HollowMenu", SelectWall, [](EditsHistory& t) { t.Hollow([&t] { t.Trigger("miMakeHollow"); }); }},
    {"HollowButton", SelectWall, [](EditsHistory& t) { t.Hollow([&t] { t.ClickButton("btDoHollow"); }); }},
    {"CarveMenu", SelectCutter, [](EditsHistory& t) { t.Trigger("miCarve"); }},
    {"CarveButton", SelectCutter, [](EditsHistory& t) { t.ClickButton("btCarve"); }},
    {"CtrlShiftC", SelectCutter,
     [](EditsHistory& t) { t.Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); }},
    {"GroupMenu", SelectGroupAndWall, [](EditsHistory& t) { t.Trigger("miMergeToGroup"); }},
    {"GroupButton", SelectGroupAndWall, [](EditsHistory& t) { t.ClickButton("btGroup"); }},
    {"CtrlG", SelectGroupAndWall, [](EditsHistory& t) { t.Key(Qt::Key_G, Qt::ControlModifier); }},
    {"UngroupMenu", [](EditsHistory& t) { t.Select(GROUP_FIRST_EDGE); },
     [](EditsHistory& t) { t.Trigger("miUngroup"); }},
    {"UngroupButton", [](EditsHistory& t) { t.Select(GROUP_FIRST_EDGE); },
     [](EditsHistory& t) { t.ClickButton("btUngroup"); }},
    {"CtrlU", [](EditsHistory& t) { t.Select(GROUP_FIRST_EDGE); },
     [](EditsHistory& t) { t.Key(Qt::Key_U, Qt::ControlModifier); }},
    {"ToWorldButton", [](EditsHistory& t) { t.Select(FUNC_WALL_EDGE); },
     [](EditsHistory& t) { t.ClickButton("btToWorldObject"); }},
    {"BrushEntityButton", SelectWall,
     [](EditsHistory& t)
     {
         // If the button shows the properties window, BackToMainWindow closes it before the saved
         // bytes are read.
         t.ClickButton("btTurnToBrushEntity");
         t.BackToMainWindow();
     }},
    {"CloneWithSpace", SelectWall,
     [](EditsHistory& t)
     {
         // Space clones the selection at the cursor position, here over empty ground.
         t.MoveTo(EditsHistory::VIEW_XY, EMPTY_GROUND);
         t.Key(Qt::Key_Space);
     }},
    {"CloneAPointEntityWithSpace",
     [](EditsHistory& t)
     {
         // Clearing the selection by clicking empty ground makes the menu offer point classes. The
         // info_target made there is then picked again by clicking the same point.
         t.Click(EditsHistory::VIEW_XY, EMPTY_GROUND);
         t.ContextMenuItem(EMPTY_GROUND, "info_target");
         t.Key(Qt::Key_Escape);
         t.Select(EMPTY_GROUND);
     },
     [](EditsHistory& t)
     {
         t.MoveTo(EditsHistory::VIEW_XY, WALL_EDGE);
         t.Key(Qt::Key_Space);
     }},
    {"Script", ChooseNothing,
     [](EditsHistory& t) {
         // The script makes one primitive brush, 32 by 32 by 16, from (128, 128, 0) to (160, 160,
         // 16), in one step.
         t.RunScript(t.scriptEditor, "BrushWork.CreatePrimitiveBrush({x=128,y=128,z=0},{x=160,y=160,z=16})");
     }},
    {"InsertPointClass", [](EditsHistory& t) { t.DrawBox(EMPTY_GROUND, EMPTY_GROUND + Vector(32, 32, 0)); },
     [](EditsHistory& t) { t.Insert("info_target"); }},
    {"InsertSolidClass", [](EditsHistory& t) { t.DrawBox(EMPTY_GROUND, EMPTY_GROUND + Vector(32, 32, 0)); },
     [](EditsHistory& t) { t.Insert("func_wall"); }},
    {"ContextMenuCreate", [](EditsHistory& t) { t.DrawBox(EMPTY_GROUND, EMPTY_GROUND + Vector(32, 32, 0)); },
     [](EditsHistory& t) { t.ContextMenuItem(EMPTY_GROUND + Vector(16, 16, 0), "Создать(объект)"); }},
    {"ContextMenuSolidClassInABox",
     [](EditsHistory& t) { t.DrawBox(EMPTY_GROUND, EMPTY_GROUND + Vector(32, 32, 0)); },
     [](EditsHistory& t) { t.ContextMenuItem(EMPTY_GROUND + Vector(16, 16, 0), "func_wall"); }},
    // The properties window showing the func_wall makes no entity: the brush made for it stays, a step.
    {"ContextMenuSolidClassInABoxWhileThePropertiesShow",
     [](EditsHistory& t)
     {
         // The properties window is shown for the func_wall, and the frame is reactivated so the
         // drag reaches the view while the window stays open.
         t.Select(FUNC_WALL_EDGE);
         t.Trigger("miObjectProps");
         ASSERT_TRUE(t.properties.isVisible());
         QApplication::setActiveWindow(t.window.get());
         t.DrawBox(EMPTY_GROUND, EMPTY_GROUND + Vector(32, 32, 0));
     },
     [](EditsHistory& t) { t.ContextMenuItem(EMPTY_GROUND + Vector(16, 16, 0), "func_wall"); }},
    {"ContextMenuSolidClassOfTheSelection", SelectWall,
     [](EditsHistory& t) { t.ContextMenuItem(WALL_EDGE, "func_wall"); }},
    // A click on empty ground leaves no box: the menu offers the point classes.
    {"ContextMenuPointClass", [](EditsHistory& t) { t.Click(EditsHistory::VIEW_XY, EMPTY_GROUND); },
     [](EditsHistory& t) { t.ContextMenuItem(EMPTY_GROUND, "info_target"); }},
};

// A separate class so that the parameterised suite has its own name.
class MapChangingCommands : public EditsHistory
{
};

// Snapshots of the saved map and of the done count are taken after choose and before change. The
// edit must mark the caption, change the bytes, add one step, and leave nothing to redo. Ctrl+Z
// must restore the earlier bytes exactly, and Ctrl+Y the later ones.
TEST_P(MapChangingCommands, AddOneStepMarkTheMapAndAreUndoneAndRedoneToTheSavedBytes)
{
    GetParam().choose(*this);
    const std::string before = Saved();
    const int done = Done();

    GetParam().change(*this);
    EXPECT_EQ(ShownCaption(*map), Marked()) << "the edit marks the map";
    const std::string after = Saved();
    // ASSERT stops here when the map is unchanged, since the undo and redo comparisons would then
    // prove nothing.
    ASSERT_NE(Difference(after, before), "") << "the edit changes the map";
    EXPECT_EQ(Done(), done + 1) << "one step: " << Entries();
    EXPECT_EQ(Undone(), 0) << "nothing left to redo";

    Key(Qt::Key_Z, Qt::ControlModifier);
    // The caption stays marked after undo as well as after redo.
    EXPECT_EQ(ShownCaption(*map), Marked());
    EXPECT_EQ(Difference(Saved(), before), "") << "Ctrl+Z: " << Entries();
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ShownCaption(*map), Marked());
    EXPECT_EQ(Difference(Saved(), after), "") << "Ctrl+Y: " << Entries();
}

// Test names come from Edit::name, for example MainWindow/MapChangingCommands.AddOneStep…/CutMenu.
INSTANTIATE_TEST_SUITE_P(MainWindow, MapChangingCommands, testing::ValuesIn(EDITS),
                         [](const testing::TestParamInfo<Edit>& info)
                         { return std::string(info.param.name); });
} // namespace
