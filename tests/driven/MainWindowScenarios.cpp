#include "tests/driven/MainWindowScenarios.h"

#include "core/AppFiles.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/SelectableObject.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/ServerKeys.h"
#include "tests/driven/ToolsMenuSteps.h"
#include "tests/support/EditorDriver.h"
#include "tests/ui_screen/LateWindowManager.h"
#include "tools/ToolBrushObject.h"
#include "ui/QteMainWindow.h"
#include "ui/QteSplashWindow.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
const char NEW_MAP[] = "Новая карта 1";
// Most of a button's pixels are seen when nothing covers it; the rest differ by the screen's fewer colours.
constexpr double SEEN_SHARE = 0.9;

const char IMPORTED_MAP[] = "keys.map";

TQteDocumentWindow* WindowNamed(const std::string& caption)
{
    for (TQteDocumentWindow* window : EditorDriver::Windows())
        if (EditorDriver::Caption(window) == caption)
            return window;
    return nullptr;
}

bool InFront(const std::string& caption)
{
    TQteDocumentWindow* window = EditorDriver::ActiveWindow();
    return window && EditorDriver::Caption(window) == caption;
}

size_t BrushCount(TQteDocumentWindow* window)
{
    size_t count = 0;
    if (window)
        for (QTE_SelectableObject* object : window->m_pDocument->m_Objects)
            count += object->Classify() == SO_BRUSH;
    return count;
}

QPoint OnScreen(QWidget* widget, QPoint point)
{
    return widget->mapToGlobal(point);
}

// The main menu's title clicked through the X server; the state holds once its menu has popped up.
void OpenMainMenu(EditorDriver& driver, const std::string& step, const char* name)
{
    driver.Step(
        step, [name] { ClickServerButton(MenuBarItemOnScreen(name)); },
        [name] { return EditorDriver::MenuItem(name)->menu()->isVisible(); });
}

// The item of the open main-menu submenu whose caption it is, clicked through the X server.
void ClickMenuItem(const char* menuName, const std::string& caption)
{
    QMenu* menu = EditorDriver::MenuItem(menuName)->menu();
    if (QAction* item = EditorDriver::SubmenuItem(menuName, caption.c_str()))
        ClickServerButton(OnScreen(menu, menu->actionGeometry(item).center()));
}

// The document window of that caption brought to the front through the menu "Окна".
void BringToFront(EditorDriver& driver, const std::string& caption)
{
    OpenMainMenu(driver, "Окна", "miWindows");
    driver.Step(
        "Окна > " + caption, [caption] { ClickMenuItem("miWindows", caption); },
        [caption] { return InFront(caption); });
}

// A box drawn with the brush tool in the top view of the map in front, made a brush with Enter.
void DrawBrush(EditorDriver& driver)
{
    driver.Step(
        "Кнопка браша", [] { EditorDriver::Click(qteMainWindow->findChild<QToolButton*>("btNewBrush")); },
        [] { return EditorDriver::ActiveWindow()->ActiveToolId() == QTE_ToolBrushObject::ID; });
    driver.Step("Виды нарисованы", {}, EditorDriver::ViewsDrawnAndStill());
    const auto top = [] { return EditorDriver::ActiveWindow()->m_pPanels[QTE_Viewport::VIEW_XY]; };
    const auto at = [top](double share)
    { return QPoint(static_cast<int>(top()->width() * share), static_cast<int>(top()->height() * share)); };
    driver.Step(
        "Нажатие в виде XY", [top, at] { EditorDriver::Press(top(), at(0.4)); },
        [] { return EditorDriver::ActiveDocument()->m_pBoxGizmo->m_bCreating; });
    auto pressedAt = std::make_shared<Vector>();
    driver.Step(
        "Протяжка",
        [top, at, pressedAt]
        {
            *pressedAt = EditorDriver::ActiveDocument()->m_pBoxGizmo->m_vMaxs;
            EditorDriver::MoveTo(top(), at(0.6));
        },
        [pressedAt] { return !(EditorDriver::ActiveDocument()->m_pBoxGizmo->m_vMaxs == *pressedAt); });
    driver.Step(
        "Отпускание", [top, at] { EditorDriver::Release(top(), at(0.6)); },
        [] { return !EditorDriver::ActiveDocument()->m_pBoxGizmo->m_bCreating; });
    driver.Step(
        "Enter", [] { EditorDriver::Key(Qt::Key_Return); },
        [] { return BrushCount(EditorDriver::ActiveWindow()) == 1; });
}

QAbstractButton* BoxButton(QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box ? box->button(which) : nullptr;
}

// The button clicked where the screen shows it, through the X server.
void ClickOnScreen(QAbstractButton* button)
{
    if (button)
        ClickServerButton(OnScreen(button, button->rect().center()));
}

void Exit(EditorDriver& driver)
{
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

// The share of the widget's pixels that the screen shows as the widget paints them, within what a
// screen of fewer colours loses.
double ShownShare(const QImage& screen, QWidget* widget)
{
    const QImage own = widget->grab().toImage();
    const QPoint origin = OnScreen(widget, QPoint(0, 0));
    int same = 0;
    int all = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
        {
            const QPoint at = origin + QPoint(x, y);
            if (!screen.valid(at))
                continue;
            const QRgb mine = own.pixel(x, y);
            const QRgb shown = screen.pixel(at);
            ++all;
            same += std::abs(qRed(mine) - qRed(shown)) <= 8 && std::abs(qGreen(mine) - qGreen(shown)) <= 8 &&
                    std::abs(qBlue(mine) - qBlue(shown)) <= 8;
        }
    return all ? static_cast<double>(same) / all : 0.0;
}
} // namespace

void ExitNamesEachMapInFront(EditorDriver& driver, bool save)
{
    ImportIntoNewMap(driver, IMPORTED_MAP,
                     []
                     { return WindowNamed(IMPORTED_MAP) && WindowNamed(NEW_MAP) && InFront(IMPORTED_MAP); });
    BringToFront(driver, NEW_MAP);
    DrawBrush(driver);
    // The saved map in front, as the designer left it.
    BringToFront(driver, IMPORTED_MAP);
    driver.Step(
        "Выход", [] { EditorDriver::ChooseMenuItem("miExit"); }, EditorDriver::MessageBoxShown);
    driver.Step("Вопрос",
                [&driver]
                {
                    driver.Note("question " + EditorDriver::MessageBoxText());
                    TQteDocumentWindow* front = EditorDriver::ActiveWindow();
                    driver.Note("front " + (front ? EditorDriver::Caption(front) : std::string("none")));
                });
    if (!save)
    {
        driver.Last("Нет", [] { ClickOnScreen(BoxButton(QMessageBox::No)); });
        return;
    }
    // The question stays until the server has brought the click to it.
    driver.StepOverBox(
        "Да", [] { ClickOnScreen(BoxButton(QMessageBox::Yes)); }, EditorDriver::FileDialogShown);
    driver.Last("Имя m", [] { EditorDriver::AnswerFileDialog("m"); });
}

void RecentMapOpenedTwoWays(EditorDriver& driver)
{
    driver.Step("Карта из командной строки", {},
                [] { return EditorDriver::MainWindowReady() && WindowNamed("m.tqm"); });
    driver.CloseTheMapAndAskForAnother("m.tqm");
    driver.Step(
        "Файл m.tqm", [] { EditorDriver::AnswerFileDialog(QTE_GetAppDirectory() + "/m.tqm"); },
        [] { return !EditorDriver::FileDialogShown() && WindowNamed("m.tqm"); });
    driver.Step("Последние файлы",
                [&driver]
                {
                    for (QAction* item : EditorDriver::MenuItem("miRecentFiles")->menu()->actions())
                        driver.Note("recent " + item->text().toStdString());
                });
    OpenMainMenu(driver, "Карта", "miMap");
    driver.Step(
        "Пункты карты",
        [&driver]
        {
            QMenu* menu = EditorDriver::MenuItem("miMap")->menu();
            for (QAction* item : menu->actions())
                if (item->isVisible() && !item->isSeparator() && !menu->actionGeometry(item).isEmpty())
                    driver.Note("map item " + item->text().toStdString());
            TapServerKey(ServerKey::Escape);
        },
        [] { return !EditorDriver::MenuItem("miMap")->menu()->isVisible(); });
    driver.Step("Инструменты",
                [&driver]
                {
                    for (QToolButton* button :
                         qteMainWindow->tbEditTools->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                        if (button->isVisible() && button->objectName().startsWith("bt"))
                            driver.Note("tool " + button->objectName().toStdString());
                });
    Exit(driver);
}

void StartBoxOverSplash(EditorDriver& driver)
{
    // The manager goes with the application; it keeps the splash on top, over its boxes too, from its
    // first showing.
    auto* manager = new LateWindowManager(LateWindowManager::SplashLayer::OwnLayerOverItsWindows);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [manager] { delete manager; });
    driver.Step("Окно об ошибке", {}, EditorDriver::MessageBoxShown);
    driver.Step("Окно и заставка",
                [&driver]
                {
                    driver.Note(std::string("splash ") +
                                (qteSplashWindow && qteSplashWindow->isVisible() ? "shown" : "hidden"));
                    driver.Note("box " + EditorDriver::MessageBoxText());
                });
    // The manager maps the box a moment after it shows.
    auto lastShare = std::make_shared<double>(-1.0);
    driver.StepOverBox("Кнопка OK видна", {},
                       [&driver, lastShare]
                       {
                           QAbstractButton* ok = BoxButton(QMessageBox::Ok);
                           const QImage screen = EditorDriver::Screen();
                           const double share = ok ? ShownShare(screen, ok) : 0.0;
                           if (share > SEEN_SHARE)
                           {
                               driver.Note("ok button seen");
                               return true;
                           }
                           // The screen kept for the report whenever what it shows of the button changes.
                           if (share != *lastShare)
                               driver.Waiting("the OK button is covered (" + std::to_string(share) +
                                              " of it seen), screen " +
                                              EditorDriver::SaveScreen(screen, "start_box"));
                           *lastShare = share;
                           return false;
                       });
    // The box stays until the server has brought the click to it.
    driver.StepOverBox(
        "OK", [] { ClickOnScreen(BoxButton(QMessageBox::Ok)); }, EditorDriver::MainWindowReady);
    Exit(driver);
}
