#include "tests/driven/BrushEntityScenarios.h"

#include "core/AppFiles.h"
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
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <string>

namespace
{
QTE_Entity* KeysMapLight()
{
    return ActiveMapEntity("light");
}

QTE_BrushObject* KeysMapBrush()
{
    QTE_Document* document = EditorDriver::ActiveDocument();
    for (QTE_SelectableObject* object : document->m_Objects)
        if (object->Classify() == SO_BRUSH)
            return static_cast<QTE_BrushObject*>(object);
    return nullptr;
}

// The class of the brush's entity; empty for a brush of the world.
std::string BrushEntityClass()
{
    QTE_BrushObject* brush = KeysMapBrush();
    QTE_ObjectGroup* parent = brush ? brush->m_pParentGroup : nullptr;
    return parent && parent->Classify() == SO_ENTITY ? static_cast<QTE_Entity*>(parent)->m_szClassName : "";
}

void ClickTopViewAt(const Vector& world)
{
    TQteDocumentWindow* window = EditorDriver::ActiveWindow();
    QTE_Viewport& top = *window->m_pViewports[QTE_Viewport::VIEW_XY];
    const QRect rect = EditorDriver::BoxOnScreen(top, &world.x, &world.x);
    EditorDriver::Click(top.m_pPanel, top.m_pPanel->mapFromGlobal(rect.topLeft()));
}

void SaveAs(EditorDriver& driver, const std::string& name)
{
    driver.Step(
        "Сохранить как", [] { EditorDriver::MenuItem("miSaveAs")->trigger(); },
        EditorDriver::FileDialogShown);
    driver.Step(
        "Файл " + name, [name] { EditorDriver::AnswerFileDialog(QTE_GetAppDirectory() + "/" + name); },
        []
        {
            return !EditorDriver::FileDialogShown() &&
                   EditorDriver::ActiveDocument()->m_iModified == DOC_UNMODIFIED;
        });
}

// The chord typed into the main window; the step ends once the state holds.
void MainWindowChord(EditorDriver& driver, const char* name, std::vector<const char*> keys,
                     EditorDriver::State until)
{
    driver.Step(
        name,
        [keys]
        {
            EditorDriver::ActivateWindow(qteMainWindow);
            TapServerChord(keys);
        },
        std::move(until));
}

std::string HistoryEntries()
{
    std::string entries;
    for (int i = 0; i < qteMainWindow->lbHistoryActionList->count(); ++i)
        entries += (i > 0 ? "|" : "") + qteMainWindow->lbHistoryActionList->item(i)->text().toStdString();
    return entries;
}
} // namespace

void DoorClassChosenThenLightPitchTyped(EditorDriver& driver)
{
    ImportIntoNewMap(driver, "keys.map", [] { return KeysMapLight() != nullptr && KeysMapBrush(); });
    SaveAs(driver, "before.tqm");
    driver.Step(
        "Щелчок по брашу", [] { ClickTopViewAt(Vector(64, 64, 0)); },
        [] { return KeysMapBrush()->m_bSelected; });
    driver.Step(
        "Преобразовать в брашевую сущность",
        [] { EditorDriver::Click(qteMainWindow->findChild<QToolButton*>("btTurnToBrushEntity")); },
        [] { return qteObjectPropsWnd->isVisible(); });
    driver.Step("Окно свойств спрашивает класс",
                [&driver]
                {
                    QComboBox* classes = qteObjectPropsWnd->cbClassType;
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
            EditorDriver::ActivateWindow(qteObjectPropsWnd);
            qteObjectPropsWnd->cbClassType->setFocus();
            TapServerChord({"Down"});
        },
        [] { return !BrushEntityClass().empty(); });
    driver.Step(
        "Escape",
        []
        {
            EditorDriver::ActivateWindow(qteObjectPropsWnd);
            TapServerChord({"Escape"});
        },
        [] { return !qteObjectPropsWnd->isVisible(); });
    driver.Step("История", [&driver] { driver.Note("history " + HistoryEntries()); });
    SaveAs(driver, "door.tqm");
    MainWindowChord(driver, "Ctrl+Z", {"Control_L", "z"}, [] { return BrushEntityClass().empty(); });
    SaveAs(driver, "undone.tqm");
    MainWindowChord(driver, "Ctrl+Y", {"Control_L", "y"}, [] { return !BrushEntityClass().empty(); });
    SaveAs(driver, "redone.tqm");

    driver.Step(
        "Щелчок по light", [] { ClickTopViewAt(KeysMapLight()->BoundsCentre()); },
        [] { return KeysMapLight()->m_bSelected; });
    driver.Step(
        "Свойства объекта", [] { EditorDriver::MenuItem("miObjectProps")->trigger(); },
        [] { return qteObjectPropsWnd->isVisible() && qteObjectPropsWnd->entity == KeysMapLight(); });
    SaveAs(driver, "light.tqm");
    driver.Step("Щелчок по Pitch",
                []
                {
                    TQteObjectPropsWnd* window = qteObjectPropsWnd;
                    const QPoint at =
                        window->edAnglePitch->mapTo(window, window->edAnglePitch->rect().center());
                    QWidget* clicked = window->childAt(at);
                    EditorDriver::Click(clicked, clicked->mapFrom(window, at));
                });
    // Goes with the application.
    auto* enter = new KeyPresses(Qt::Key_Return);
    enter->setParent(qApp);
    driver.Step(
        "-45, Enter",
        [enter]
        {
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
            QTE_Entity* light = KeysMapLight();
            const int angles = light->FindKey("angles");
            driver.Note(std::string("angles ") + (angles >= 0 ? light->m_Keys[angles].value : "none"));
            driver.Note("note " + (window->lbNoAngles->isVisible() ? window->lbNoAngles->text().toStdString()
                                                                   : std::string()));
        });
    SaveAs(driver, "pitch.tqm");
    driver.Step(
        "Escape",
        []
        {
            EditorDriver::ActivateWindow(qteObjectPropsWnd);
            TapServerChord({"Escape"});
        },
        [] { return !qteObjectPropsWnd->isVisible(); });
    driver.Last("Выход", [] { EditorDriver::MenuItem("miExit")->trigger(); });
}
