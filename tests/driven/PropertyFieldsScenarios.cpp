#include "tests/driven/PropertyFieldsScenarios.h"

#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/KeyPresses.h"
#include "tests/driven/ServerClicks.h"
#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteMainWindow.h"
#include "ui/QteObjectPropsWnd.h"
#include "views/Viewport.h"

#include <QApplication>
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
    for (int row = 0; row < grid->rowCount(); ++row)
    {
        if (grid->item(row, 0)->text() == QString::fromUtf8(key))
            return grid->viewport()->mapToGlobal(grid->visualItemRect(grid->item(row, column)).center());
    }
    return grid->mapToGlobal(QPoint(0, 0));
}

// The text typed into the widget that has the keyboard, then Enter; the step ends once the editor has
// taken the Enter and the state holds.
void TypeAndEnter(EditorDriver& driver, const std::string& text, EditorDriver::State until)
{
    // Goes with the application.
    auto* enter = new KeyPresses(Qt::Key_Return);
    enter->setParent(qApp);
    driver.Step(
        text + ", Enter",
        [enter, text]
        {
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
    return [value] { return LightKey("angles") == value; };
}

// Ctrl+Z in the main window back to the key "0 45 0" the typing started from, then Ctrl+Y: after each the
// fields are noted and the map saved under the name.
void UndoThenRedo(EditorDriver& driver, const char* undone, const char* redone)
{
    MainWindowChord(driver, "Ctrl+Z", {"Control_L", "z"}, AnglesAre("0 45 0"));
    NoteFields(driver, "Поля после Ctrl+Z");
    SaveMapAs(driver, undone);
    MainWindowChord(driver, "Ctrl+Y", {"Control_L", "y"}, [] { return LightKey("angles") != "0 45 0"; });
    NoteFields(driver, "Поля после Ctrl+Y");
    SaveMapAs(driver, redone);
}
} // namespace

void LightNumberFieldsTypedAfterAClick(EditorDriver& driver)
{
    ImportIntoNewMap(driver, "light.map", [] { return Light() != nullptr; });
    driver.Step(
        "Окно карты активно", [] { EditorDriver::ActivateWindow(qteMainWindow); },
        [] { return qteMainWindow->isActiveWindow(); });
    ServerClickInView(driver, "Щелчок по light", QTE_Viewport::VIEW_XY, Vector(-64, -64, 0));
    driver.Step("light выделен", {}, [] { return Light()->m_bSelected; });
    MainWindowChord(driver, "Alt+Enter", {"Alt_L", "Return"},
                    [] { return qteObjectPropsWnd->isVisible() && qteObjectPropsWnd->entity == Light(); });

    ClickTab(driver, "Ключи", 1);
    ServerClick(driver, "Добавить", [] { return Centre(qteObjectPropsWnd->btAddRawKey); });
    driver.Step("Новый ключ", {}, [] { return LightKey("Новый ключ") != "none"; });
    TypeInCell(driver, "Новый ключ", 0, "angles", [] { return LightKey("angles") != "none"; });
    TypeInCell(driver, "angles", 1, "0 90 0", AnglesAre("0 90 0"));
    ClickTab(driver, "Параметры", 0);
    NoteFields(driver, "Поля после 0 90 0");
    ClickTab(driver, "Ключи", 1);
    TypeInCell(driver, "angles", 1, "0 45 0", AnglesAre("0 45 0"));
    ClickTab(driver, "Параметры", 0);
    NoteFields(driver, "Поля после 0 45 0");
    SaveMapAs(driver, "keys.tqm");

    ClickLine(driver, "Pitch", &TQteObjectPropsWnd::edAnglePitch);
    TypeAndEnter(driver, "10", [] { return true; });
    NoteFields(driver, "Поля после Pitch 10");
    SaveMapAs(driver, "pitch.tqm");
    UndoThenRedo(driver, "undone.tqm", "redone.tqm");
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
                    return found.isEmpty()
                               ? Centre(list)
                               : list->viewport()->mapToGlobal(list->visualItemRect(found[0]).center());
                });
    driver.Step("Яркость показана", {},
                [] { return qteObjectPropsWnd->pnEditors->currentWidget() == qteObjectPropsWnd->pnRGBI; });
    ClickLine(driver, "Яркость", &TQteObjectPropsWnd::edIntensity);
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
                    driver.Note("tooltip " + (QToolTip::isVisible() ? QToolTip::text().toStdString() : ""));
                    NoteAngles(driver);
                });
    EscapeFromPropertiesWindow(driver);
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
