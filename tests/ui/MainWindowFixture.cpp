/*
 * Builds and tears down the process-wide editor state around one TQteMainWindow for each test. The
 * constructor sets up options, hotkeys, tools and serializers and installs guiThreadCalls before
 * making the window. The destructor drops the window first, then undoes the same setup along with
 * the game configurations, games, recent files and key states. AddGame and AddGameWithClasses grow
 * the global configuration list; the other helpers find menu items, press keys, read status panels
 * and take a map through save, close and open.
 */
#include "tests/ui/MainWindowFixture.h"

#include "core/AsyncTexLoader.h"
#include "core/DevTextures.h"
#include "core/EditorOptions.h"
#include "core/HotkeyTree.h"
#include "core/KeyStates.h"
#include "core/common/BoundedCopy.h"
#include "document/Game.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"
#include "persistence/RecentFiles.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/PluginLoader.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/ModalSteps.h"
#include "tools/Tools.h"
#include "ui/QteGameSelectionForm.h"
#include "views/Tool.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <cstring>

namespace
{
// The program keeps its games to the end; a test that adds games frees the ones it made.
void ForgetGames()
{
    for (QTE_Game* game : g_Games)
        delete game;
    // Emptied so QTE_BuildGames rebuilds the list from scratch.
    g_Games.clear();
}
} // namespace

MainWindowFixture::MainWindowFixture()
{
    QTE_SetDefaultOptions();
    QTE_InitHotkeyTree();
    QTE_InitTools();
    QTE_InitSerializers();
    QTE_SetGuiThreadCalls(&guiThreadCalls);
    // Made last, after every subsystem it reads from is set up.
    MakeWindow();
}

MainWindowFixture::~MainWindowFixture()
{
    // The window goes before the loaders, tools and hotkeys it uses are shut down.
    window.reset();
    AsyncTexLoader_Stop();
    DevTex_Shutdown();
    QTE_ShutdownTools();
    QTE_FreeHotkeyTree();
    // The plug-ins' serializers go before the plug-ins.
    QTE_FreeSerializers();
    QTE_UnloadAllPlugins();
    QTE_SetGuiThreadCalls(nullptr);
    QTE_FreeGameConfigs();
    ForgetGames();
    QTE_FreeGameClassesLoaders();
    // Maps the test opened or saved joined the process's recent-files list; the next test finds it empty.
    QTE_ClearRecentFiles();
    // The process's key table outlives the window: a key pressed in a map and let go in another window
    // (a form the click opened) is still down there, and would hold a modifier over the next test's
    // clicks and drags.
    QTE_ClearKeyStates();
}

qte_game_cfg_s* MainWindowFixture::AddGame(const char* name)
{
    // calloc zero-fills the configuration, so every field not set below starts as zero or null.
    auto* config = static_cast<qte_game_cfg_s*>(calloc(1, sizeof(qte_game_cfg_s)));
    QTE_BoundedCopy(config->m_szGameName, sizeof(config->m_szGameName), name);
    QTE_BoundedCopy(config->m_szOriginalFileName, sizeof(config->m_szOriginalFileName), name);
    // Every configuration added here gets a world of 8192 units.
    config->m_iGridSize = 8192;
    g_GameConfigs.push_back(config);
    // Games built from the earlier configurations are dropped and built again, so the game list
    // covers every configuration including this one.
    ForgetGames();
    QTE_BuildGames();
    return config;
}

qte_game_cfg_s* MainWindowFixture::AddGameWithClasses(const char* name, const char* fgd, const char* fgdName)
{
    qte_game_cfg_s* config = AddGame(name);
    app.dir().write(fgdName, fgd);
    // A one-entry array holding a duplicate of the FGD file's full path.
    config->m_pszFGDFiles = static_cast<char**>(calloc(1, sizeof(char*)));
    config->m_pszFGDFiles[0] = strdup(app.dir().file(fgdName).c_str());
    config->m_iFGDCount = 1;
    return config;
}

TQteDocumentWindow* MainWindowFixture::NewMapOf(int row)
{
    ChooseGameWhenAsked(row);
    return window->miCreateNewClick();
}

void MainWindowFixture::ChooseGameWhenAsked(int row)
{
    WhenModalShown(
        [row](QWidget* modal)
        {
            auto* selection = static_cast<TQteGameSelectionForm*>(modal);
            QListWidget* games = selection->lsbGames;
            QTest::mouseClick(games->viewport(), Qt::LeftButton, {},
                              games->visualItemRect(games->item(row)).center());
            QTest::mouseClick(selection->btOk, Qt::LeftButton);
        });
}

void MainWindowFixture::DestroyWindow()
{
    window.reset();
    AsyncTexLoader_Stop();
    DevTex_Shutdown();
    // The options and hotkeys are written while the hotkey tree still exists, and it is freed
    // afterwards.
    QTE_SaveOptions(true);
    QTE_FreeHotkeyTree();
}

void MainWindowFixture::MakeWindow()
{
    // DestroyWindow freed the tree, so it is rebuilt here; the constructor's tree is kept when it
    // is still present.
    if (!QTE_GetHotkeyTreeRoot())
        QTE_InitHotkeyTree();
    window = std::make_unique<TQteMainWindow>();
    window->setEnabled(true);
    window->resize(1024, 768);
    window->show();
    EXPECT_TRUE(WaitForExposed(window.get()));
}

QAction* MainWindowFixture::Item(const char* name) const
{
    QAction* item = window->MenuItem(name);
    // A name with no item fails the test and names it in the message; null is still returned.
    EXPECT_NE(item, nullptr) << name;
    return item;
}

void MainWindowFixture::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window->m_pMdiArea, key, modifiers);
}

std::string MainWindowFixture::StatusText(int panel) const
{
    return window->m_pStatusPanels[panel]->text().toStdString();
}

QTE_Document* MainWindowFixture::SaveCloseAndReopen(ScriptedQuestions& prompts, const std::string& path)
{
    prompts.savePaths = {path};
    window->miSaveAsClick();
    window->miCloseCurrentDocClick();
    // Runs the closed window's pending deletion now, so the count below sees it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window still open means the close was refused or another map was open, so there is no
    // single map to reopen.
    if (!window->DocumentWindows().empty())
        return nullptr;
    prompts.openPaths = {path};
    window->miOpenClick();
    return window->DocumentWindows().size() == 1 ? window->ActiveDocument() : nullptr;
}
