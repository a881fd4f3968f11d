#pragma once

#include "core/ActiveDocument.h"
#include "document/Game.h"
#include "document/GameConfig.h"
#include "tests/support/ScriptedCursor.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"
#include "views/ViewportHostShell.h"
#include "views/ViewportViewServices.h"

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>
#include <set>
#include <vector>

// The document window with key-state bytes that the test may add to its own and a tool id it may answer
// in place of its own; with recordMenus set it records the menus it is asked to open instead of opening
// them.
class KeyedDocumentWindow : public TQteDocumentWindow
{
public:
    bool IsKeyDown(int virtualKey) const override
    {
        return keysDown.count(virtualKey) != 0 || TQteDocumentWindow::IsKeyDown(virtualKey);
    }
    int ActiveToolId() const override { return toolId >= 0 ? toolId : TQteDocumentWindow::ActiveToolId(); }
    void ShowContextMenu(QTE_DocumentViewport* viewport) override
    {
        contextMenus.push_back(viewport);
        if (!recordMenus)
            TQteDocumentWindow::ShowContextMenu(viewport);
    }
    void PopupCreateBrush(int screenX, int screenY) override
    {
        createMenus.emplace_back(screenX, screenY);
        if (!recordMenus)
            TQteDocumentWindow::PopupCreateBrush(screenX, screenY);
    }

    std::set<int> keysDown;
    // -1: the window's own.
    int toolId = -1;
    bool recordMenus = true;
    std::vector<QTE_DocumentViewport*> contextMenus;
    std::vector<QPoint> createMenus;
};

// A document window with an empty map of a game whose world is 8192 units, active, its four panels
// 640 x 480 pixels, the views' services installed, default options and a scripted cursor (over no
// panel until a test puts it there). The window is not shown: offscreen panels draw without it.
class ViewWindowTest : public testing::Test
{
protected:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    ViewWindowTest();
    ~ViewWindowTest() override;

    QTE_Viewport& View(int index) { return *window.m_pViewports[index]; }
    TGLPanel& Panel(int index) { return *window.m_pPanels[index]; }
    // The cursor over a panel at a client point.
    void PutCursor(int index, int x, int y);
    // The panel as a user sees it after a redraw of its viewport.
    QImage Frame(int index);

    ScriptedCursor cursor;
    qte_game_cfg_s config{};
    QTE_Game game{&config};
    QTE_ViewportViewServices viewServices;
    QTE_ViewportHostShell hostShell;
    KeyedDocumentWindow window;
};
