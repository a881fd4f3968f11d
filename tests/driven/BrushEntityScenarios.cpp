/*
 * Drives one scenario in the editor: keys.map is imported into a new map and its brush is turned
 * into a brush entity through the properties window, then the change is undone and redone, and
 * then -45 is typed into the light's Pitch line. Each driver step pairs an action with a condition
 * the driver waits on, so each step starts only once the editor has reached the state the step
 * before it asked for. Maps are saved between steps so the test can compare them, and notes record
 * what the properties window shows.
 */
#include "tests/driven/BrushEntityScenarios.h"

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/KeyPresses.h"
#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"
#include "ui/QTEAngleEdit.h"
#include "ui/QteMainWindow.h"
#include "ui/QteObjectPropsWnd.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <string>

namespace
{
// The class of the brush's entity; empty for a brush of the world.
std::string BrushEntityClass()
{
    // The class is empty when there is no brush, when its parent group is missing, or when that
    // group is not classed as an entity; the Ctrl+Z and Ctrl+Y conditions tell a world brush from
    // an entity's brush this way.
    QTE_BrushObject* brush = ActiveMapBrush();
    QTE_ObjectGroup* parent = brush ? brush->m_pParentGroup : nullptr;
    return parent && parent->Classify() == SO_ENTITY ? static_cast<QTE_Entity*>(parent)->m_szClassName : "";
}
} // namespace

void DoorClassChosenThenLightPitchTyped(EditorDriver& driver)
{
    ImportIntoNewMap(driver, "keys.map",
                     [] { return ActiveMapEntity("light") != nullptr && ActiveMapBrush(); });
    SaveMapAs(driver, "before.tqm");
    driver.Step(
        "Щелчок по брашу", [] { ClickInTopView(Vector(64, 64, 0)); },
        [] { return ActiveMapBrush()->m_bSelected; });
    driver.Step(
        "Преобразовать в брашевую сущность",
        [] { EditorDriver::Click(qteMainWindow->findChild<QToolButton*>("btTurnToBrushEntity")); },
        [] { return qteObjectPropsWnd->isVisible(); });
    driver.Step("Окно свойств спрашивает класс",
                [&driver]
                {
                    QComboBox* classes = qteObjectPropsWnd->cbClassType;
                    // std::to_string of a bool gives 1 or 0, so a modal window with nothing chosen
                    // in the class box notes as, for example, "asked 1 -1".
                    driver.Note("asked " + std::to_string(qteObjectPropsWnd->isModal()) + " " +
                                std::to_string(classes->currentIndex()));
                    std::string names;
                    for (int i = 0; i < classes->count(); ++i)
                        names += (i > 0 ? "," : "") + classes->itemText(i).toStdString();
                    driver.Note("classes " + names);
                });
    driver.Step(
        "Down в списке классов",
        []
        {
            // The window is activated and the class box focused first, because the Down key goes
            // through the X server to whichever widget has focus.
            EditorDriver::ActivateWindow(qteObjectPropsWnd);
            qteObjectPropsWnd->cbClassType->setFocus();
            TapServerChord({"Down"});
        },
        [] { return !BrushEntityClass().empty(); });
    EscapeFromPropertiesWindow(driver);
    driver.Step("История", [&driver] { driver.Note("history " + HistoryListText()); });
    SaveMapAs(driver, "door.tqm");
    // Undo must put the brush back in the world, so its class reads empty; redo must bring a class
    // back again.
    MainWindowChord(driver, "Ctrl+Z", {"Control_L", "z"}, [] { return BrushEntityClass().empty(); });
    SaveMapAs(driver, "undone.tqm");
    MainWindowChord(driver, "Ctrl+Y", {"Control_L", "y"}, [] { return !BrushEntityClass().empty(); });
    SaveMapAs(driver, "redone.tqm");

    driver.Step(
        "Щелчок по light", [] { ClickInTopView(ActiveMapEntity("light")->BoundsCentre()); },
        [] { return ActiveMapEntity("light")->m_bSelected; });
    driver.Step(
        "Свойства объекта", [] { EditorDriver::ChooseMenuItem("miObjectProps"); },
        []
        { return qteObjectPropsWnd->isVisible() && qteObjectPropsWnd->entity == ActiveMapEntity("light"); });
    SaveMapAs(driver, "light.tqm");
    driver.Step("Щелчок по Pitch",
                []
                {
                    TQteObjectPropsWnd* window = qteObjectPropsWnd;
                    const QPoint at =
                        window->edAnglePitch->mapTo(window, window->edAnglePitch->rect().center());
                    // The click goes to whatever widget lies on top at the Pitch line's centre,
                    // with the point mapped into that widget's own coordinates, as a real click at
                    // that spot would.
                    QWidget* clicked = window->childAt(at);
                    EditorDriver::Click(clicked, clicked->mapFrom(window, at));
                });
    // Goes with the application.
    auto* enter = new KeyPresses(Qt::Key_Return);
    // Parented to the application, so Qt deletes it when the application goes; the step lambdas
    // copy only the pointer.
    enter->setParent(qApp);
    driver.Step(
        "-45, Enter",
        [enter]
        {
            // The watcher is armed just before the typing, so the step ends once the editor has
            // taken a Return press.
            enter->Watch();
            TapServerChord({"minus"});
            TapServerChord({"4"});
            TapServerChord({"5"});
            TapServerChord({"Return"});
        },
        [enter] { return enter->count() > 0; });
    driver.Step(
        "Pitch",
        [&driver]
        {
            TQteObjectPropsWnd* window = qteObjectPropsWnd;
            driver.Note("pitch line " + std::to_string(window->edAnglePitch->isVisible()) + " dial " +
                        std::to_string(window->aePitch->isVisible() ? window->aePitch->Angle() : 0));
            QTE_Entity* light = ActiveMapEntity("light");
            const int angles = light->FindKey("angles");
            // FindKey gives a negative index when the light has no angles key, and that case is
            // noted as none.
            driver.Note(std::string("angles ") + (angles >= 0 ? light->m_Keys[angles].value : "none"));
            driver.Note("note " + (window->lbNoAngles->isVisible() ? window->lbNoAngles->text().toStdString()
                                                                   : std::string()));
        });
    SaveMapAs(driver, "pitch.tqm");
    EscapeFromPropertiesWindow(driver);
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
