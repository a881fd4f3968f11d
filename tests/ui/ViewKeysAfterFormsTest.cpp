// The views' keys after a modal form of the main window, the script editor opened and closed. A key held
// while a form opens or closes has its release go to a window that is blocked or gone, as a user's
// Ctrl+F4 in the script editor does.
#include "tests/ui/MapViewsInput.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QteScriptEditor.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>
#include <string>

namespace
{
class ViewKeysAfterForms : public MapViewsInput
{
protected:
    ViewKeysAfterForms()
    {
        // The maps opened here are saved by the editor itself.
        NewMap();
        prompts.savePaths.push_back(app.dir().file("saved"));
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

protected:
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
