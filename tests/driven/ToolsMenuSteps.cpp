#include "tests/driven/ToolsMenuSteps.h"

#include "core/KeyStates.h"
#include "tests/driven/MenuKeys.h"
#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>

bool MenuShown(const QMenu* menu)
{
    return EditorDriver::MenuShown(menu);
}

QMenu* ToolsMenu()
{
    return EditorDriver::MenuItem("miTools")->menu();
}

QPoint MenuBarItemOnScreen(const char* name)
{
    QMenuBar* bar = qteMainWindow->menuBar();
    return bar->mapToGlobal(bar->actionGeometry(EditorDriver::MenuItem(name)).center());
}

QPoint ItemOnScreen(QMenu* menu, const char* name)
{
    return menu->mapToGlobal(menu->actionGeometry(EditorDriver::MenuItem(name)).center());
}

void OpenToolsStep(EditorDriver& driver)
{
    driver.Step(
        "Инструменты",
        []
        {
            QMenuBar* bar = qteMainWindow->menuBar();
            EditorDriver::Click(bar, bar->actionGeometry(EditorDriver::MenuItem("miTools")).center());
        },
        [] { return MenuShown(ToolsMenu()); });
}

void ClickToolsItem(const char* name)
{
    QMenu* tools = ToolsMenu();
    EditorDriver::Click(tools, tools->actionGeometry(EditorDriver::MenuItem(name)).center());
}

void EscapeStep(EditorDriver& driver, const char* name, const char* menu)
{
    driver.Step(
        name,
        [menu]
        {
            ReleaseWhenTheMenuTakesThePress(EditorDriver::MenuItem(menu)->menu(), ServerKey::Escape,
                                            Qt::Key_Escape);
            PressServerKey(ServerKey::Escape);
        },
        [menu] { return !EditorDriver::MenuItem(menu)->menu()->isVisible(); });
}

void FlyStep(EditorDriver& driver, const std::string& map)
{
    auto start = std::make_shared<Vector>();
    const auto camera = []
    { return &EditorDriver::ActiveWindow()->m_pViewports[QTE_Viewport::VIEW_3D]->m_Camera; };
    driver.Step(
        map + ": W нажата",
        [start, camera]
        {
            qteMainWindow->activateWindow();
            QTE_Viewport& view = *EditorDriver::ActiveWindow()->m_pViewports[QTE_Viewport::VIEW_3D];
            EditorDriver::MoveTo(view.m_pPanel, view.m_pPanel->rect().center());
            *start = camera()->m_vPosition;
            PressServerKey(ServerKey::W);
        },
        [] { return QTE_IsKeyDown('W'); });
    driver.Step(map + ": полёт", {},
                [start, camera]
                { return !(camera()->m_vPosition == *start) || camera()->GetForwardSpeed() == 0.0f; });
    driver.Step(
        map + ": W отпущена",
        [&driver, map, start, camera]
        {
            driver.Note(map + (camera()->m_vPosition == *start ? " stands" : " flies"));
            ReleaseServerKey(ServerKey::W);
        },
        [] { return !QTE_IsKeyDown('W'); });
}
