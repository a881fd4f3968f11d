/*
 * Shared steps for the menu and camera scenarios: menus and their items located on the screen,
 * Инструменты opened, a menu closed with Escape through the X server, and W held over the 3D view
 * to see whether the active map's camera moves. Each step hands the driver an action and a
 * condition to wait on. State that one step records and a later step reads, the camera's starting
 * place or a screen grab, lives in a shared_ptr that each of those lambdas copies.
 */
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

#include <QImage>

#include <memory>

namespace
{
// How many times the driver looks at a paused map with W held: a map that flies moves well within them.
constexpr int PAUSED_LOOKS = 25;

QTE_Viewport& View3D()
{
    // VIEW_3D is used directly as the index into the active window's views.
    return *EditorDriver::ActiveWindow()->m_pViewports[QTE_Viewport::VIEW_3D];
}

// The 3D view's part of the screen.
QImage View3DPixels()
{
    const QWidget* panel = View3D().m_pPanel;
    // The screen pixels under the panel, its top-left mapped to global coordinates.
    return EditorDriver::Screen().copy(QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()));
}

// W pressed through the X server over the 3D view of the active map, its camera's place kept.
void PressWOver3DView(Vector& start)
{
    // The main window is activated and the pointer set on the panel's middle so that the server's
    // key press reaches the 3D view; the camera's place is read just before the key goes down, so
    // any later difference follows the press.
    qteMainWindow->activateWindow();
    QTE_Viewport& view = View3D();
    EditorDriver::MoveTo(view.m_pPanel, view.m_pPanel->rect().center());
    start = view.m_Camera.m_vPosition;
    PressServerKey(ServerKey::W);
}
} // namespace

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
    // Action geometry is in the bar's own coordinates; mapping its centre to global gives a point
    // the server's pointer can be sent to.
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
            // Set up before the key is pressed, so that it is already in place when the press
            // reaches the menu.
            ReleaseWhenTheMenuTakesThePress(EditorDriver::MenuItem(menu)->menu(), ServerKey::Escape,
                                            Qt::Key_Escape);
            PressServerKey(ServerKey::Escape);
        },
        [menu] { return !EditorDriver::MenuItem(menu)->menu()->isVisible(); });
}

void FlyStep(EditorDriver& driver, const std::string& map)
{
    // Filled by the press step and read by the two steps after it.
    auto start = std::make_shared<Vector>();
    // Read afresh each time rather than kept, since the view is looked up through the active
    // window.
    const auto camera = [] { return &View3D().m_Camera; };
    driver.Step(
        map + ": W нажата", [start] { PressWOver3DView(*start); }, [] { return QTE_IsKeyDown('W'); });
    // Until the camera has moved: it gathers speed over the first frames after the press.
    driver.Step(map + ": полёт", {},
                [&driver, start, camera]
                {
                    driver.Waiting("the camera stands");
                    // Any change of position ends the wait; the release step then notes "flies",
                    // or "stands" if the camera is at its start again.
                    return !(camera()->m_vPosition == *start);
                });
    driver.Step(
        map + ": W отпущена",
        [&driver, map, start, camera]
        {
            driver.Note(map + (camera()->m_vPosition == *start ? " stands" : " flies"));
            ReleaseServerKey(ServerKey::W);
        },
        [] { return !QTE_IsKeyDown('W'); });
}

void PausedStandStep(EditorDriver& driver, const std::string& map)
{
    struct Watch
    {
        Vector start;
        QImage pixels;
        int looks = 0;
        bool moved = false;
    };
    // Holds the camera's place and the view's pixels from before the press, how many looks have
    // been taken, and whether any of them saw a change.
    auto watch = std::make_shared<Watch>();
    driver.Step(
        map + ": W нажата на остановленной карте",
        [watch]
        {
            // Grabbed before the press, so every look compares against the map as it stood.
            watch->pixels = View3DPixels();
            PressWOver3DView(watch->start);
        },
        [] { return QTE_IsKeyDown('W'); });
    driver.Step(map + ": карта стоит", {},
                [watch]
                {
                    // Once set, moved stays true; the wait ends after PAUSED_LOOKS checks whatever
                    // they saw, so a still map keeps W held for 25 looks.
                    watch->moved |=
                        !(View3D().m_Camera.m_vPosition == watch->start) || View3DPixels() != watch->pixels;
                    return ++watch->looks >= PAUSED_LOOKS;
                });
    driver.Step(
        map + ": W отпущена",
        [&driver, map, watch]
        {
            // Any single look that saw the camera or the pixels change is enough for "moved while
            // paused".
            driver.Note(map + (watch->moved ? " moved while paused" : " stands"));
            ReleaseServerKey(ServerKey::W);
        },
        [] { return !QTE_IsKeyDown('W'); });
}
