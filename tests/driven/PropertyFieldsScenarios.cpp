/*
 * Types entity keys and property fields through the X server and checks what the map stores. Two
 * scenarios share the same opening: a map is imported, the entity is clicked in the top view, and
 * Alt+Enter opens the properties window on its Ключи page. Text is typed into a grid cell or a
 * line, and each step ends once the editor has taken the Enter. After that come undo and redo in
 * the main window, map saves, and notes of fields, keys, selection and what the top view draws.
 * LightKey and Target look the entity up again on every call, so the states still see it after an
 * undo or a class change.
 */
#include "tests/driven/PropertyFieldsScenarios.h"

#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/GizmoOnScreen.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/KeyPresses.h"
#include "tests/driven/ServerClicks.h"
#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteMainWindow.h"
#include "ui/QteObjectPropsWnd.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>

#include <string>

namespace
{
QTE_Entity* Light()
{
    return ActiveMapEntity("light");
}

// The light's key as the map holds it; "none" without it.
std::string LightKey(const char* name)
{
    QTE_Entity* light = Light();
    // The index stays -1 when the map has no light, so "none" is returned without reading any key.
    const int index = light ? light->FindKey(name) : -1;
    return index >= 0 ? light->m_Keys[index].value : "none";
}

QPoint Centre(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

void ClickTab(EditorDriver& driver, const char* name, int page)
{
    ServerClick(driver, name,
                [page]
                {
                    // Clicks the centre of the tab's own rectangle, mapped to the screen, and then
                    // waits until that page is the current one.
                    QTabBar* tabs = qteObjectPropsWnd->pcObjectProps->tabBar();
                    return tabs->mapToGlobal(tabs->tabRect(page).center());
                });
    driver.Step(std::string(name) + " показана", {},
                [page] { return qteObjectPropsWnd->pcObjectProps->currentIndex() == page; });
}

// The middle of the grid's cell in the row of the key; the grid's corner when no row shows the key.
QPoint CellOfKey(const char* key, int column)
{
    QTableWidget* grid = qteObjectPropsWnd->vlRawKeys;
    // Column 0 holds key names. The first row with an exact match is used.
    for (int row = 0; row < grid->rowCount(); ++row)
    {
        if (grid->item(row, 0)->text() == QString::fromUtf8(key))
            return grid->viewport()->mapToGlobal(grid->visualItemRect(grid->item(row, column)).center());
    }
    // With no matching row, the click lands on the grid's top-left corner instead.
    return grid->mapToGlobal(QPoint(0, 0));
}

// The text typed into the widget that has the keyboard, then Enter; the step ends once the editor has
// taken the Enter and the state holds.
void TypeAndEnter(EditorDriver& driver, const std::string& text, EditorDriver::State until)
{
    // Goes with the application.
    auto* enter = new KeyPresses(Qt::Key_Return);
    // Parented to the application so the counter outlives this step.
    enter->setParent(qApp);
    driver.Step(
        text + ", Enter",
        [enter, text]
        {
            // Watch() runs before typing, so the count covers only presses that happen after this
            // step began.
            enter->Watch();
            TypeServerText(text);
            TapServerChord({"Return"});
        },
        [enter, until] { return enter->count() > 0 && until(); });
}

// A click in the grid's cell of the key, then the text typed into it and Enter.
void TypeInCell(EditorDriver& driver, const char* key, int column, const std::string& text,
                EditorDriver::State until)
{
    ServerClick(driver, std::string("Ячейка ") + key, [key, column] { return CellOfKey(key, column); });
    TypeAndEnter(driver, text, std::move(until));
}

// A click in the middle of the window's line, which then has the keyboard.
void ClickLine(EditorDriver& driver, const char* name, QLineEdit* TQteObjectPropsWnd::*line)
{
    // The member pointer chooses which line of the window is clicked, so one helper serves pitch,
    // roll and intensity.
    ServerClick(driver, name, [line] { return Centre(qteObjectPropsWnd->*line); });
    driver.Step(std::string(name) + " с клавиатурой", {},
                [line]
                { return qteObjectPropsWnd->isActiveWindow() && (qteObjectPropsWnd->*line)->hasFocus(); });
}

// The lines' texts as the window shows them, and the key.
void NoteAngles(EditorDriver& driver)
{
    TQteObjectPropsWnd* window = qteObjectPropsWnd;
    driver.Note("fields " + window->edAnglePitch->text().toStdString() + " " +
                window->edAngleYaw->text().toStdString() + " " + window->edAngleRoll->text().toStdString());
    driver.Note("angles " + LightKey("angles"));
}

void NoteFields(EditorDriver& driver, const std::string& name)
{
    driver.Step(name, [&driver] { NoteAngles(driver); });
}

EditorDriver::State AnglesAre(const char* value)
{
    // Compares the stored key's text exactly, so "0 45 0" does not match "0 45.0".
    return [value] { return LightKey("angles") == value; };
}

// Ctrl+Z in the main window back to the key "0 45 0" the typing started from, then Ctrl+Y: after each the
// fields are noted and the map saved under the name.
void UndoThenRedo(EditorDriver& driver, const char* undone, const char* redone)
{
    MainWindowChord(driver, "Ctrl+Z", {"Control_L", "z"}, AnglesAre("0 45 0"));
    NoteFields(driver, "Поля после Ctrl+Z");
    SaveMapAs(driver, undone);
    // The redone value depends on what was typed before, 10 or -45, so the state accepts anything
    // other than the undone key.
    MainWindowChord(driver, "Ctrl+Y", {"Control_L", "y"}, [] { return LightKey("angles") != "0 45 0"; });
    NoteFields(driver, "Поля после Ctrl+Y");
    SaveMapAs(driver, redone);
}
// The map imported by the start-up screen's new map, the entity clicked in the top view at its place, then
// Alt+Enter opening its properties window, whose Ключи page is shown.
void KeysOfClickedEntity(EditorDriver& driver, const std::string& mapName, QTE_Entity* (*entity)(),
                         const std::string& className)
{
    ImportIntoNewMap(driver, mapName, [entity] { return entity() != nullptr; });
    driver.Step(
        "Окно карты активно", [] { EditorDriver::ActivateWindow(qteMainWindow); },
        [] { return qteMainWindow->isActiveWindow(); });
    // The entity sits at x -64, y -64 in both maps, so that point in the top view is where the
    // click lands.
    ServerClickInView(driver, "Щелчок по " + className, QTE_Viewport::VIEW_XY, Vector(-64, -64, 0));
    driver.Step(className + " выделен", {}, [entity] { return entity()->m_bSelected; });
    // Holds only once the window is open on this entity, not on an entity shown earlier.
    MainWindowChord(driver, "Alt+Enter", {"Alt_L", "Return"},
                    [entity]
                    { return qteObjectPropsWnd->isVisible() && qteObjectPropsWnd->entity == entity(); });
    ClickTab(driver, "Ключи", 1);
}
} // namespace

void LightNumberFieldsTypedAfterAClick(EditorDriver& driver)
{
    KeysOfClickedEntity(driver, "light.map", Light, "light");
    ServerClick(driver, "Добавить", [] { return Centre(qteObjectPropsWnd->btAddRawKey); });
    // Добавить adds a key named "Новый ключ"; its name is then typed over in column 0.
    driver.Step("Новый ключ", {}, [] { return LightKey("Новый ключ") != "none"; });
    TypeInCell(driver, "Новый ключ", 0, "angles", [] { return LightKey("angles") != "none"; });
    // Column 1 holds the value, so this gives the light an angles key.
    TypeInCell(driver, "angles", 1, "0 90 0", AnglesAre("0 90 0"));
    // Switching to Параметры fills the angle fields from the key just typed.
    ClickTab(driver, "Параметры", 0);
    NoteFields(driver, "Поля после 0 90 0");
    ClickTab(driver, "Ключи", 1);
    TypeInCell(driver, "angles", 1, "0 45 0", AnglesAre("0 45 0"));
    ClickTab(driver, "Параметры", 0);
    NoteFields(driver, "Поля после 0 45 0");
    SaveMapAs(driver, "keys.tqm");

    ClickLine(driver, "Pitch", &TQteObjectPropsWnd::edAnglePitch);
    // The state is always true, so the step ends as soon as the Enter has been taken.
    TypeAndEnter(driver, "10", [] { return true; });
    NoteFields(driver, "Поля после Pitch 10");
    SaveMapAs(driver, "pitch.tqm");
    UndoThenRedo(driver, "undone.tqm", "redone.tqm");
    // Two undos: the first goes back past the pitch edit to "0 45 0", and the second goes back
    // past that typed value to "0 90 0".
    MainWindowChord(driver, "Ctrl+Z", {"Control_L", "z"}, AnglesAre("0 45 0"));
    MainWindowChord(driver, "Ctrl+Z", {"Control_L", "z"}, AnglesAre("0 90 0"));
    NoteFields(driver, "Поля после второго Ctrl+Z");
    MainWindowChord(driver, "Ctrl+Y", {"Control_L", "y"}, AnglesAre("0 45 0"));
    NoteFields(driver, "Поля после второго Ctrl+Y");

    ClickLine(driver, "Pitch", &TQteObjectPropsWnd::edAnglePitch);
    TypeAndEnter(driver, "-45", [] { return true; });
    NoteFields(driver, "Поля после Pitch -45");
    SaveMapAs(driver, "minus.tqm");
    UndoThenRedo(driver, "minus-undone.tqm", "minus-redone.tqm");

    ServerClick(driver, "Brightness",
                []
                {
                    QListWidget* list = qteObjectPropsWnd->lbPropsList;
                    const QList<QListWidgetItem*> found = list->findItems("Brightness", Qt::MatchExactly);
                    // If no Brightness item exists, the click falls back to the centre of the
                    // list.
                    return found.isEmpty()
                               ? Centre(list)
                               : list->viewport()->mapToGlobal(list->visualItemRect(found[0]).center());
                });
    driver.Step("Яркость показана", {},
                [] { return qteObjectPropsWnd->pnEditors->currentWidget() == qteObjectPropsWnd->pnRGBI; });
    ClickLine(driver, "Яркость", &TQteObjectPropsWnd::edIntensity);
    // A lone minus typed into the intensity line. The stored _light key and the line's text are
    // both noted afterwards.
    TypeAndEnter(driver, "-", [] { return true; });
    driver.Step("Яркость записана",
                [&driver]
                {
                    driver.Note("light " + LightKey("_light"));
                    driver.Note("intensity " + qteObjectPropsWnd->edIntensity->text().toStdString());
                });
    SaveMapAs(driver, "brightness.tqm");

    ClickLine(driver, "Roll", &TQteObjectPropsWnd::edAngleRoll);
    // Goes with the application.
    auto* letter = new KeyPresses(Qt::Key_X);
    letter->setParent(qApp);
    driver.Step(
        "x",
        [letter]
        {
            letter->Watch();
            TypeServerText("x");
        },
        [letter] { return letter->count() > 0; });
    driver.Step("Отказ виден",
                [&driver]
                {
                    // The tooltip text is noted only while a tooltip shows; otherwise the note
                    // ends empty.
                    driver.Note("tooltip " + (QToolTip::isVisible() ? QToolTip::text().toStdString() : ""));
                    NoteAngles(driver);
                });
    SaveMapAs(driver, "light-redone.tqm");
    EscapeFromPropertiesWindow(driver);
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

namespace
{
QTE_Entity* Target()
{
    // Returns the first entity that is not worldspawn, or null with no map open.
    QTE_Document* document = EditorDriver::ActiveDocument();
    if (!document)
        return nullptr;
    for (QTE_Entity* entity : document->m_Entities)
    {
        if (entity != document->m_pWorldspawn)
            return entity;
    }
    return nullptr;
}

EditorDriver::State TargetAt(float x)
{
    // Compares x exactly as a float. 64, -64 and 3000 are whole numbers a float holds exactly.
    return [x] { return Target() && Target()->BoundsCentre().x == x; };
}

// The top view's pixels in the class's magenta on the entity's outline.
bool TargetDrawn(const QImage& screen)
{
    const BBox& box = Target()->m_Bounds;
    const QRect rect =
        EditorDriver::BoxOnScreen(*EditorDriver::ActiveWindow()->m_pViewports[QTE_Viewport::VIEW_XY],
                                  &box.mins.x, &box.maxs.x)
            .adjusted(-2, -2, 2, 2);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
    {
        for (int x = rect.left(); x <= rect.right(); ++x)
        {
            // Pixels outside the screen read as 0, which never passes the magenta test.
            const QRgb pixel = screen.valid(x, y) ? screen.pixel(x, y) : 0;
            // The test counts a pixel as magenta when red and blue are both above 200 and green is
            // below 60.
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) > 200)
                return true;
        }
    }
    return false;
}

// Once the views are drawn and still: "<what> box yes|no".
void NoteBox(EditorDriver& driver, const std::string& what)
{
    // Waits until the views are drawn and still, so the screenshot below shows the current frame.
    driver.Step(what + ": экран", {}, EditorDriver::ViewsDrawnAndStill());
    driver.Step(what,
                [&driver, what]
                {
                    const bool around =
                        BoxHandlesAround(EditorDriver::Screen(), QTE_Viewport::VIEW_XY, Target()->m_Bounds);
                    driver.Note(what + " box " + (around ? "yes" : "no"));
                });
}

// Once the views are drawn and still: "<what> selected N drawn yes|no".
void NoteSelectedAndDrawn(EditorDriver& driver, const std::string& what)
{
    driver.Step(what + ": экран", {}, EditorDriver::ViewsDrawnAndStill());
    driver.Step(what,
                [&driver, what]
                {
                    driver.Note(what + " selected " +
                                std::to_string(EditorDriver::ActiveDocument()->m_Selection.count) +
                                " drawn " + (TargetDrawn(EditorDriver::Screen()) ? "yes" : "no"));
                });
}

// Ctrl+Z back to the state undone holds in, then Ctrl+Y to the one redone holds in; the box noted after
// the redo.
void UndoRedoThenNoteBox(EditorDriver& driver, const std::string& what, EditorDriver::State undone,
                         EditorDriver::State redone)
{
    MainWindowChord(driver, "Ctrl+Z", {"Control_L", "z"}, std::move(undone));
    MainWindowChord(driver, "Ctrl+Y", {"Control_L", "y"}, std::move(redone));
    NoteBox(driver, what);
}

void CentreViews(EditorDriver& driver)
{
    // The state is always true, so the step ends as soon as the main window has taken the chord.
    MainWindowChord(driver, "Ctrl+A", {"Control_L", "a"}, [] { return true; });
}
} // namespace

void PointEntityPlaceAndClassTyped(EditorDriver& driver)
{
    KeysOfClickedEntity(driver, "target.map", Target, "info_target");
    TypeInCell(driver, "origin", 1, "64 -64 0", TargetAt(64));
    NoteBox(driver, "near");
    // Undo must return the target to x -64 and redo must put it back at 64 before the box is
    // noted.
    UndoRedoThenNoteBox(driver, "near redone", TargetAt(-64), TargetAt(64));

    CentreViews(driver);
    // The views are centred before and after the move, so the top view shows the entity once it is
    // 3000 units away.
    TypeInCell(driver, "origin", 1, "3000 3000 0", TargetAt(3000));
    CentreViews(driver);
    NoteBox(driver, "far");
    // Beside the entity, off its box and the box's handles, then on it.
    ServerClickInView(driver, "Щелчок рядом", QTE_Viewport::VIEW_XY, Vector(3000, 3096, 0));
    NoteSelectedAndDrawn(driver, "beside");
    ServerClickInView(driver, "Щелчок по сущности", QTE_Viewport::VIEW_XY, Vector(3000, 3000, 0));
    driver.Step("Щелчок сделан",
                [&driver] {
                    driver.Note("on it selected " +
                                std::to_string(EditorDriver::ActiveDocument()->m_Selection.count));
                });

    ClickTab(driver, "Параметры", 0);
    driver.Step(
        "Down в списке классов",
        []
        {
            EditorDriver::ActivateWindow(qteObjectPropsWnd);
            qteObjectPropsWnd->cbClassType->setFocus();
            // One step down the class list changes the target's class to light; the step waits for
            // that name.
            TapServerChord({"Down"});
        },
        [] { return std::string(Target()->m_szClassName) == "light"; });
    CentreViews(driver);
    NoteBox(driver, "light");
    SaveMapAs(driver, "light.tqm");
    // Undo returns the class to info_target and redo returns it to light, each change checked by
    // name.
    UndoRedoThenNoteBox(
        driver, "light redone", [] { return std::string(Target()->m_szClassName) == "info_target"; },
        [] { return std::string(Target()->m_szClassName) == "light"; });

    SaveMapAs(driver, "light-redone.tqm");
    EscapeFromPropertiesWindow(driver);
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
