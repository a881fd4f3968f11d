// A question or modal form shown while the terrain editor or the face texture window stays on top shows
// over them under a window manager that keeps stay-on-top windows over the others: no window the X server
// stacks over it covers any of its rectangle.
#include "core/common/Vector.h"
#include "document/Document.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/LateWindowManager.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "tests/ui_screen/ShellScreen.h"
#include "ui/ModalOverStayOnTop.h"
#include "ui/QtPromptService.h"
#include "ui/QteDocumentObjectsForm.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

namespace
{
class ModalsOverToolWindows : public ShellScreen
{
protected:
    ModalsOverToolWindows()
    {
        // The program's own boxes, as the editor's start installs them with the filter.
        QTE_SetPromptService(&dialogs);
        QTE_InstallModalOverStayOnTop();
    }
    ~ModalsOverToolWindows() override { QTE_SetPromptService(&prompts); }

    // The titles of the windows the X server shows over the window that cover part of it.
    static std::vector<std::string> WindowsOver(const QWidget* modal);

    const LateWindowManager manager;
    QTE_QtPromptService dialogs;
    TQteTerrainEditor* terrainEditor = new TQteTerrainEditor(window.get());
    TQteTextureApplication* faceTextures = new TQteTextureApplication(window.get());
    TQteDocumentObjectsForm* documentObjects = new TQteDocumentObjectsForm(window.get());
};

// The application's loop waits for events, as it does between the user's actions, until the window
// manager has mapped the window and it is exposed; false when that never comes.
bool WaitUntilExposed(QWidget* shown)
{
    QEventLoop loop;
    QTimer poll;
    QDeadlineTimer patience(10000);
    QObject::connect(&poll, &QTimer::timeout, &loop,
                     [&]
                     {
                         if (shown->windowHandle()->isExposed() || patience.hasExpired())
                             loop.quit();
                     });
    poll.start(10);
    loop.exec();
    return shown->windowHandle()->isExposed();
}

std::string TitleOf(xcb_window_t id)
{
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->internalWinId() == id)
            return top->windowTitle().toStdString();
    return "window " + std::to_string(id);
}

std::vector<std::string> ModalsOverToolWindows::WindowsOver(const QWidget* modal)
{
    std::vector<std::string> over;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto Rect = [connection](xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        QRect rect;
        if (geometry)
            rect = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        free(geometry);
        return rect;
    };
    const auto Shown = [connection](xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        return shown;
    };
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    const auto box = static_cast<xcb_window_t>(modal->internalWinId());
    const QRect boxRect = Rect(box);
    bool above = false;
    // From the bottom of the stack to its top.
    for (int i = 0; i < count; ++i)
    {
        if (children[i] == box)
            above = true;
        else if (above && Shown(children[i]) && Rect(children[i]).intersects(boxRect))
            over.push_back(TitleOf(children[i]));
    }
    EXPECT_TRUE(above) << "the box is no window of the screen";
    free(tree);
    xcb_disconnect(connection);
    return over;
}

TEST_F(ModalsOverToolWindows, TheSaveQuestionAndTheDocumentObjectsFormShowOverTheWindowsThatStayOnTop)
{
    ASSERT_TRUE(manager.active());
    const struct
    {
        const char* name;
        const char* toolButton;
        QWidget* toolWindow;
        const char* command;
        const char* modalTitle;
    } cases[] = {
        {"save question over the terrain editor", "btTerrainTool", terrainEditor, "miCloseCurrentDoc",
         "Вопрос"},
        {"save question over the face texture window", "btTextureTool", faceTextures, "miCloseCurrentDoc",
         "Вопрос"},
        {"document objects over the terrain editor", "btTerrainTool", terrainEditor, "miDocumentObjects",
         "Объекты документа"},
    };
    for (const auto& c : cases)
    {
        NewMap();
        // A changed map with something in it: closing it asks whether to save it.
        window->ActiveDocument()->CreatePointEntity("info_player_start", Vector(0, 0, 0));
        window->ActiveDocument()->MarkModified();
        Click(window->findChild<QToolButton*>(c.toolButton));
        ASSERT_TRUE(WaitUntilExposed(c.toolWindow)) << c.name;
        bool asked = false;
        WhenModalShown(
            [&](QWidget* modal)
            {
                ASSERT_NE(modal, nullptr) << c.name;
                asked = true;
                EXPECT_TRUE(WaitForExposed(modal)) << c.name;
                EXPECT_EQ(modal->windowTitle().toStdString(), c.modalTitle) << c.name;
                EXPECT_EQ(Lines(WindowsOver(modal)), "")
                    << c.name << " " << SaveScreenshot(ScreenOf(window.get()), "modal_under_tool_window");
                // Cancelled: the map stays open.
                QTest::keyClick(modal, Qt::Key_Escape);
            });
        Item(c.command)->trigger();
        EXPECT_TRUE(asked) << c.name;
        EXPECT_TRUE(c.toolWindow->isVisible()) << c.name;
        // The map goes unsaved for the next case.
        WhenModalShown(
            [](QWidget* modal) {
                QTest::mouseClick(static_cast<QMessageBox*>(modal)->button(QMessageBox::No), Qt::LeftButton);
            });
        Item("miCloseCurrentDoc")->trigger();
        EXPECT_EQ(window->ActiveDocumentWindow(), nullptr) << c.name;
        c.toolWindow->hide();
    }
}
} // namespace
