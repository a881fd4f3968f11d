// A script run from the script window against a new map shown in its window of four views: 4,000 box
// brushes made by BrushWork.CreatePrimitiveBrush, as the window's "Запустить" runs it (the events it lets
// through meanwhile, the views, the status bar and the lists of the main window included).

#include "bench/support/BenchGames.h"
#include "bench/support/OffscreenApplication.h"
#include "core/AsyncTexLoader.h"
#include "core/DevTextures.h"
#include "core/EditorOptions.h"
#include "core/HotkeyTree.h"
#include "core/PromptService.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/Game.h"
#include "document/GameConfig.h"
#include "persistence/SerializerRegistry.h"
#include "tests/support/ImageLibraryScope.h"
#include "tools/Tools.h"
#include "ui/QtGuiThreadCalls.h"
#include "ui/QteMainWindow.h"
#include "ui/QteScriptEditor.h"
#include "views/DocumentWindow.h"
#include "views/Tool.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Four thousand boxes in rows of 64, 48 units apart, so each 32-unit box leaves a 16-unit gap. For
// example, i = 65 gives x = 1 * 48 - 1536 = -1488 and y = 1 * 48 - 1536 = -1488. There are 62 full
// rows and a last row of 32 boxes.
const char SCRIPT[] =
    "for i = 0, 3999 do\n"
    "  local x, y = (i % 64) * 48 - 1536, math.floor(i / 64) * 48 - 1536\n"
    "  BrushWork.CreatePrimitiveBrush({x = x, y = y, z = 0}, {x = x + 32, y = y + 32, z = 32})\n"
    "end";

// The map closed after each pass is dropped without a question.
class NoSavePrompt : public QTE_PromptService
{
public:
    // Answering no lets the closing of each pass's map go on at once, and ShowMessage drops its
    // message, so no pass waits on a dialog.
    Answer AskYesNoCancel(const char*, const char*) override { return ANSWER_NO; }
    void ShowMessage(const char*, const char*, Icon) override {}
};

void BM_ScriptWindowMakes4000Brushes(benchmark::State& state)
{
    // Options, hotkeys, tools, serializers, GUI-thread calls and the prompt service are set up
    // before the main window is built, and are torn down after it.
    EnsureOffscreenApplication();
    ImageLibraryScope app(true);
    QTE_SetDefaultOptions();
    QTE_InitHotkeyTree();
    QTE_InitTools();
    QTE_InitSerializers();
    QTE_QtGuiThreadCalls guiThreadCalls;
    QTE_SetGuiThreadCalls(&guiThreadCalls);
    NoSavePrompt prompt;
    QTE_SetPromptService(&prompt);
    app.dir().write("game.fgd", "@SolidClass = worldspawn : \"World\" []\n");
    // calloc zeroes every field not set below.
    auto* config = static_cast<qte_game_cfg_s*>(calloc(1, sizeof(qte_game_cfg_s)));
    QTE_BoundedCopy(config->m_szGameName, sizeof(config->m_szGameName), "Half-Life");
    QTE_BoundedCopy(config->m_szOriginalFileName, sizeof(config->m_szOriginalFileName), "Half-Life");
    config->m_iGridSize = 8192;
    config->m_pszFGDFiles = static_cast<char**>(calloc(1, sizeof(char*)));
    config->m_pszFGDFiles[0] = strdup(app.dir().file("game.fgd").c_str());
    config->m_iFGDCount = 1;
    g_GameConfigs.push_back(config);
    // Games are built only after the config is in g_GameConfigs.
    QTE_BuildGames();
    {
        // The block makes the window and editor go before the tools and services are shut down.
        // The editor, declared later, is destroyed before its parent window.
        TQteMainWindow window;
        window.setEnabled(true);
        window.resize(1024, 768);
        window.show();
        TQteScriptEditor editor(&window);
        editor.reSourceCode->setPlainText(QString::fromUtf8(SCRIPT));
        editor.show();
        QApplication::processEvents();
        uint32_t brushes = 0;
        for (auto _ : state)
        {
            // Making the map and handling its events is not timed; only the run of the script is.
            state.PauseTiming();
            TQteDocumentWindow* shown = window.miCreateNewClick();
            if (!shown)
            {
                state.SkipWithError("no map window");
                break;
            }
            QApplication::processEvents();
            state.ResumeTiming();
            editor.miRunScript->trigger();
            state.PauseTiming();
            // The count is read before the map closes; only the last pass's count is reported.
            brushes = shown->m_pDocument->m_iBrushCount;
            delete window.m_pMdiArea->currentSubWindow();
            QApplication::processEvents();
            state.ResumeTiming();
        }
        state.counters["brushes"] = brushes;
        // These run inside the block, while the window still exists.
        AsyncTexLoader_Stop();
        DevTex_Shutdown();
    }
    QTE_ShutdownTools();
    QTE_FreeHotkeyTree();
    QTE_FreeSerializers();
    // Both globals point at objects on this stack, so they are cleared before those objects go.
    QTE_SetPromptService(nullptr);
    QTE_SetGuiThreadCalls(nullptr);
    FreeBenchGames();
}
// Each pass makes 4,000 brushes, so two passes are enough.
BENCHMARK(BM_ScriptWindowMakes4000Brushes)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
