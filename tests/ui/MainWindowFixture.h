#pragma once

#include "tests/support/ImageLibraryScope.h"
#include "tests/ui/TestApplication.h"
#include "ui/QtGuiThreadCalls.h"
#include "ui/QteMainWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct qte_game_cfg_s;
struct ScriptedQuestions;
class QAction;
class QTE_Document;
class TQteDocumentWindow;

// The main window made in the process as the editor makes it, over a program folder of its own with the
// image library and the program data: default options, the hotkey tree, the editor's tools, the built-in
// map format, the other threads' calls through the application's queue. The window is enabled (the
// plug-ins count as loaded), 1024 x 768 and shown offscreen. Game configurations the test adds are the
// game list.
class MainWindowFixture : public testing::Test, WithTestApplication
{
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    // A game configuration of that name with a world of 8192 units, and the game list rebuilt (before
    // any document window holds a game).
    qte_game_cfg_s* AddGame(const char* name);
    // The same, its entity classes read from an FGD file of that name in the program folder holding the
    // text.
    qte_game_cfg_s* AddGameWithClasses(const char* name, const char* fgd, const char* fgdName = "game.fgd");
    // Файл > Создать with the game at that row of the game selection chosen by a click and "OK"; the new
    // map's window, or null.
    TQteDocumentWindow* NewMapOf(int row);
    // The next game selection (a new map or an opened one, with more than one game) is answered with the
    // game at that row, as NewMapOf answers it.
    void ChooseGameWhenAsked(int row);
    // The window goes as at shutdown (the options and hotkeys written to editor.cfg), and a new one is
    // made, reading them back.
    void DestroyWindow();
    void MakeWindow();
    // The main-menu item of that component name.
    QAction* Item(const char* name) const;
    // The user presses the key with the modifiers over the main window.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
    std::string StatusText(int panel) const;
    // The only map saved through Файл > Сохранить как... under that path, closed, and opened again through
    // Файл > Открыть...; the map opened, or null when the round did not come back to one map.
    QTE_Document* SaveCloseAndReopen(ScriptedQuestions& prompts, const std::string& path);

    ImageLibraryScope app{true};
    QTE_QtGuiThreadCalls guiThreadCalls;
    std::unique_ptr<TQteMainWindow> window;
};
