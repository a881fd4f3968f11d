#pragma once

#include "document/TextureHistoryManager.h"
#include "tests/support/HotkeyKeyboard.h"
#include "tests/views_panel/ViewWindow.h"
#include "views/DocumentWindowHost.h"
#include "views/Tool.h"

#include <QPoint>
#include <string>
#include <vector>

// A tool that records what reaches it; it takes the keys it is told to.
struct RecordingTool : QTE_Tool
{
    std::vector<std::string>* log;
    int id;
    std::vector<int> takenKeys;

    RecordingTool(std::vector<std::string>* events, int toolId) : log(events), id(toolId) {}
    int GetID() override { return id; }
    bool OnMouseDown(int button, bool doubleClick) override;
    bool OnMouseUp(int button) override;
    bool OnKeyDown(int key) override;
    void OnActivate() override { log->push_back("activate " + std::to_string(id)); }
    void OnDeactivate() override { log->push_back("deactivate " + std::to_string(id)); }
};

// The texture history's keys and picks, recorded.
struct RecordingTextureHistory : QTE_TextureHistoryManager
{
    std::vector<int> keys;
    int picks = 0;

    using QTE_TextureHistoryManager::QTE_TextureHistoryManager;
    void HandleKey(int virtualKey) override { keys.push_back(virtualKey); }
    void PickHovered() override { ++picks; }
};

// The frame around the window as a test scripts it: the console's visibility, the calls it receives.
struct ScriptedHost : QTE_DocumentWindowHost
{
    bool console = false;
    std::vector<std::string> calls;

    ScriptedHost() { QTE_SetDocumentWindowHost(this); }
    ~ScriptedHost() override { QTE_SetDocumentWindowHost(nullptr); }
    bool ConsoleVisible() const override { return console; }
    void ToggleConsole() override
    {
        console = !console;
        calls.push_back("console");
    }
    void FocusSink() override { calls.push_back("focus sink"); }
    void DocumentWindowClosed(TQteDocumentWindow*) override { calls.push_back("closed"); }
    bool SaveMap(TQteDocumentWindow& window, bool withDialog) override;
};

// The hotkey tree is made before the window, whose commands bind to it.
struct WithHotkeys
{
    HotkeyTreeScope hotkeys;
};

// The document window shown with 500 x 500 panes, the default hotkeys, eight recording tools (ids 1..8)
// with tool 1 active, a recording texture history and a scripted frame. Keys and buttons are QTest
// events that pass the application's filters as a user's would.
class InputWindowTest : public WithHotkeys, public ViewWindowTest
{
protected:
    InputWindowTest();
    ~InputWindowTest() override;

    // Press and release as a user does, with the cursor over the panel (-1: over none).
    void Click(Qt::Key key, int panel);
    void Press(Qt::Key key);
    void Release(Qt::Key key);
    // The panel's centre in its client pixels.
    QPoint Centre(int panel);
    RecordingTool& Tool(int id) { return *static_cast<RecordingTool*>(QTE_SelectTool(id)); }

    std::vector<std::string> log;
    RecordingTextureHistory* history = nullptr;
    QTE_TextureHistoryManager* documentHistory = nullptr;
    ScriptedHost host;
};
