// The views' keys after a modal form of the main window: the script editor opened and closed, a map opened
// through the file dialog. A key held while a form opens or closes has its release go to a window that is
// blocked or gone, as a user's Ctrl+F4 in the script editor or Enter in the file dialog does.
#include "document/Document.h"
#include "tests/ui/MapViewsInput.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QtPromptService.h"
#include "ui/QteScriptEditor.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QTest>

#include <functional>
#include <string>

namespace
{
// The user goes to the map's folder, waits for the dialog to list the map, types its path and presses
// Enter.
void ChooseInFileDialog(QFileDialog& dialog, const std::string& path)
{
    auto* list = dialog.findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    // The dialog opens on the folder a dialog of the process showed last, wherever that was.
    const QFileInfo file(QString::fromStdString(path));
    dialog.setDirectory(file.absolutePath());
    // The dialog reads its folder in the background; until the map shows in the list the name's
    // completion stands for the folder.
    const QString name = file.fileName();
    const auto listed = [list, &name]
    {
        const QAbstractItemModel* files = list->model();
        for (int row = 0; row < files->rowCount(list->rootIndex()); ++row)
        {
            if (files->index(row, 0, list->rootIndex()).data().toString() == name)
                return true;
        }
        return false;
    };
    // However long the folder takes to read on a loaded machine.
    constexpr int FOREVER_MS = 600000;
    ASSERT_TRUE(QTest::qWaitFor(listed, FOREVER_MS)) << "the map is not listed";
    QWidget* edit = dialog.focusWidget();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QString::fromStdString(path));
    // The name's completions, listed in a popup, take the keys while they show.
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : edit, Qt::Key_Return);
}

class ViewKeysAfterForms : public MapViewsInput
{
protected:
    ViewKeysAfterForms()
    {
        // The maps opened here are saved by the editor itself.
        NewMap();
        prompts.savePaths.push_back(savedMap);
        window->miSaveAsClick();
        CloseMap();
        EXPECT_EQ(window->ActiveDocumentWindow(), nullptr);
    }

public:
    // The script editor from its menu item, closed by its "Закрыть" (Ctrl+F4) while Ctrl is held.
    void OpenAndCloseTheScriptEditor()
    {
        WhenModalShown(
            [this](QWidget* modal)
            {
                QWidget* focus = modal->focusWidget() ? modal->focusWidget() : modal;
                QTest::keyPress(focus, Qt::Key_Control);
                QTest::keyPress(focus, Qt::Key_F4, Qt::ControlModifier);
                // The shortcut's own item, as the key chose it.
                if (modal->isVisible())
                    scriptEditor->miExit->trigger();
            });
        Item("miScriptEditor")->trigger();
    }

    // Файл > "Открыть..." through the editor's own file dialog, modal over the main window: the saved
    // map's path typed into it and Enter, whose release goes to the dialog it closed.
    void OpenTheSavedMap()
    {
        QTE_QtPromptService dialogs;
        QTE_SetPromptService(&dialogs);
        WhenModalShown(
            [this](QWidget* modal)
            {
                if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                    ChooseInFileDialog(*dialog, savedMap);
                else
                    ADD_FAILURE() << "no file dialog";
                // A dialog that did not take the path must not keep the test waiting.
                if (modal && modal->isVisible())
                    modal->close();
            });
        Item("miOpen")->trigger();
        QTE_SetPromptService(&prompts);
        const TQteDocumentWindow* opened = window->ActiveDocumentWindow();
        EXPECT_TRUE(opened && savedMap == opened->m_pDocument->m_szPath) << "the saved map was not opened";
    }

protected:
    const std::string savedMap = app.dir().file("saved.tqm");
    TQteScriptEditor* scriptEditor = new TQteScriptEditor(window.get());
};
} // namespace

TEST_F(ViewKeysAfterForms, EnterTabShiftZAndWReachTheViewsAfterEachForm)
{
    const struct
    {
        const char* form;
        std::function<void(ViewKeysAfterForms&)> use;
        // The form leaves a map of its own.
        bool opensMap;
    } forms[] = {
        {"Редактор скриптов", [](ViewKeysAfterForms& test) { test.OpenAndCloseTheScriptEditor(); }, false},
        {"Открыть...", [](ViewKeysAfterForms& test) { test.OpenTheSavedMap(); }, true},
    };
    for (const auto& form : forms)
    {
        SCOPED_TRACE(form.form);
        TQteDocumentWindow* map = NewMap();
        DrawBrush(map, Vector(64, 64, 0), Vector(192, 192, 0));
        ASSERT_EQ(Brushes(map), 1);

        form.use(*this);
        if (form.opensMap)
        {
            ASSERT_NE(window->ActiveDocumentWindow(), map) << "no map was opened";
            map = window->ActiveDocumentWindow();
        }
        const int before = Brushes(map);
        DrawBrush(map, Vector(256, 64, 0), Vector(384, 192, 0));
        EXPECT_EQ(Brushes(map), before + 1) << "Enter made no brush";

        QTE_Viewport& top = *map->m_pViewports[VIEW_XY];
        MoveTo(map, VIEW_XY);
        Key(Qt::Key_Tab);
        EXPECT_EQ(top.m_iViewMode, QTE_Viewport::VIEW_XZ) << "Tab";
        const Vector layout = map->m_vLayout;
        QTest::keyPress(KeyTarget(), Qt::Key_Shift);
        Key(Qt::Key_Z, Qt::ShiftModifier);
        QTest::keyRelease(KeyTarget(), Qt::Key_Shift);
        EXPECT_NE(map->m_vLayout, layout) << "Shift+Z";

        MoveTo(map, VIEW_3D);
        QTest::keyPress(KeyTarget(), Qt::Key_W);
        EXPECT_GT(map->m_pViewports[VIEW_3D]->m_Camera.GetForwardSpeed(), 0.0f) << "W";
        QTest::keyRelease(KeyTarget(), Qt::Key_W);
        EXPECT_EQ(map->m_pViewports[VIEW_3D]->m_Camera.GetForwardSpeed(), 0.0f);

        while (window->ActiveDocumentWindow())
            CloseMap();
    }
}

// The game chosen with Enter for a new map: the form closes on the press, and the release goes to a
// window that is gone. In the map made after it, Delete deletes a clicked point entity and Esc clears a
// selection, as in any other map.
TEST_F(ViewKeysAfterForms, DeleteAndEscActOnTheSelectionOfAMapMadeAfterTheGameWasChosenWithEnter)
{
    AddGame("Opposing Force");
    WhenModalShown(
        [](QWidget* modal)
        {
            QWidget* focus = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyPress(focus, Qt::Key_Return);
            ASSERT_FALSE(modal->isVisible()) << "Enter chose no game";
        });
    TQteDocumentWindow* map = NewMap();
    ASSERT_NE(map, nullptr);
    QTE_Document& document = *map->m_pDocument;
    const uint32_t entities = document.m_Entities.count;
    QTE_Entity* entity = document.CreatePointEntity("", Vector(0, 0, 0));
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(document.m_Entities.count, entities + 1);

    MoveTo(map, VIEW_XY, Vector(0, 0, 0));
    Click();
    ASSERT_EQ(document.m_Selection.count, 1u);
    Key(Qt::Key_Escape);
    EXPECT_EQ(document.m_Selection.count, 0u) << "Esc";

    Click();
    ASSERT_EQ(document.m_Selection.count, 1u);
    Key(Qt::Key_Delete);
    EXPECT_EQ(document.m_Entities.count, entities) << "Delete";
    EXPECT_EQ(document.m_Selection.count, 0u);
}
