// Maps through the running main window's File > Import and File > Export items, the map plug-in and the
// render plug-in loaded from the program folder, the progress window and the console shown: a generated
// map imported and drawn once in all four views of its window (level 0: 2,600 brushes and 950 entities, a
// third of them naming models and sprites that the game's files lack; level 1: the level of a real map's
// shape, tests/support/RealShapeLevel.h), the idle editor with that map open, and the editing sequences'
// real-shaped start map exported.

#include "BuildPaths.h"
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
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/PluginServicesBinding.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/RealShapeLevel.h"
#include "tests/support/ThreadWakeups.h"
#include "tools/Tools.h"
#include "ui/QtGuiThreadCalls.h"
#include "ui/QteMainWindow.h"
#include "ui/QteProgressForm.h"
#include "ui/SoundPlayer.h"
#include "views/DocumentWindow.h"
#include "views/Tool.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
constexpr uint32_t PAVREL_UID = 203356856;
constexpr int BRUSHES = 2600;
constexpr int ENTITIES = 950;
constexpr int BRUSH_ENTITIES = 100;

// A 32-unit box on the brush's grid cell: six faces, each by three corners clockwise from outside.
void AppendBox(std::string& text, int brush)
{
    const int x0 = (brush % 60) * 64, y0 = (brush / 60) * 64, z0 = 0;
    const int x1 = x0 + 32, y1 = y0 + 32, z1 = 32;
    const int faces[6][9] = {
        {x0, y1, z1, x1, y1, z1, x1, y0, z1}, {x0, y0, z0, x1, y0, z0, x1, y1, z0},
        {x0, y1, z1, x0, y0, z1, x0, y0, z0}, {x1, y1, z0, x1, y0, z0, x1, y0, z1},
        {x1, y1, z1, x0, y1, z1, x0, y1, z0}, {x1, y0, z0, x0, y0, z0, x0, y0, z1},
    };
    text += "{\n";
    for (const int* p : faces)
    {
        char line[256];
        snprintf(line, sizeof(line),
                 "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) WALL%d [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n", p[0], p[1],
                 p[2], p[3], p[4], p[5], p[6], p[7], p[8], brush % 7);
        text += line;
    }
    text += "}\n";
}

// The map: the world with the brushes no entity takes, 100 brush entities of one brush each and point
// entities; every third entity names a model or a sprite of its own that no game file holds.
std::string GeneratedMap()
{
    std::string text = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n";
    for (int brush = BRUSH_ENTITIES; brush < BRUSHES; ++brush)
        AppendBox(text, brush);
    text += "}\n";
    for (int e = 1; e < ENTITIES; ++e)
    {
        char keys[256];
        const bool missing = e % 3 == 0;
        const char* kind = (e / 3) % 2 ? "sprites/missing%d.spr" : "models/missing%d.mdl";
        char model[64];
        snprintf(model, sizeof(model), kind, e);
        if (e <= BRUSH_ENTITIES)
        {
            text += "{\n\"classname\" \"func_wall\"\n";
            AppendBox(text, e - 1);
            text += "}\n";
            continue;
        }
        snprintf(keys, sizeof(keys), "{\n\"classname\" \"%s\"\n\"origin\" \"%d %d 64\"\n",
                 missing ? "env_model" : "info_target", (e % 60) * 64 + 16, (e / 60) * 64 + 16);
        text += keys;
        if (missing)
            text += std::string("\"model\" \"") + model + "\"\n";
        text += "}\n";
    }
    return text;
}

// Answers the import's and the export's file dialogs with one path each, and says nothing else.
class OnePathPrompt : public QTE_PromptService
{
public:
    std::string path;
    std::string savePath;
    bool OpenFile(const char*, std::string& chosen, int) override
    {
        chosen = path;
        return true;
    }
    bool SaveFile(const char*, std::string& chosen) override
    {
        chosen = savePath;
        return true;
    }
    void ShowMessage(const char*, const char*, Icon) override {}
};

// The running editor over a program folder of its own: the map plug-in and the render plug-in, a game whose
// files hold none of the map's models, the main window shown with its progress window, and the map text
// the import item reads.
class EditorWithMapPlugins
{
public:
    explicit EditorWithMapPlugins(const std::string& mapText)
    {
        std::filesystem::create_directories(app.dir().file("plugins"));
        for (const char* plugin : {"Dostrel", "Pavrel"})
            std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/" + plugin + ".so",
                                            app.dir().file(std::string("plugins/") + plugin + ".so"));
        // A game folder whose files hold none of the map's models: a pack of two hundred other files and a
        // folder of fifty more.
        PakBuilder pack;
        for (int i = 0; i < 200; ++i)
            pack.add("models/present" + std::to_string(i) + ".mdl", std::string(64, 'x'));
        app.dir().write("game/valve/pak0.pak", pack.build());
        for (int i = 0; i < 50; ++i)
            app.dir().write("game/valve/sprites/present" + std::to_string(i) + ".spr", std::string(64, 'x'));
        app.dir().write("generated.map", mapText);
        prompt.path = app.dir().file("generated.map");
        prompt.savePath = app.dir().file("exported.map");

        QTE_SetDefaultOptions();
        QTE_InitHotkeyTree();
        QTE_InitTools();
        QTE_InitSerializers();
        QTE_InstallPluginServices();
        QTE_SetGuiThreadCalls(&guiThreadCalls);
        QTE_SetPromptService(&prompt);
        auto* config = static_cast<qte_game_cfg_s*>(calloc(1, sizeof(qte_game_cfg_s)));
        QTE_BoundedCopy(config->m_szGameName, sizeof(config->m_szGameName), "Half-Life");
        QTE_BoundedCopy(config->m_szOriginalFileName, sizeof(config->m_szOriginalFileName), "Half-Life");
        QTE_BoundedCopy(config->m_szGamePath, sizeof(config->m_szGamePath), app.dir().file("game").c_str());
        QTE_BoundedCopy(config->m_szModName, sizeof(config->m_szModName), "valve");
        config->m_uidRenderEngine = PAVREL_UID;
        config->m_iGridSize = 8192;
        g_GameConfigs.push_back(config);
        QTE_BuildGames();

        window = std::make_unique<TQteMainWindow>();
        progress = std::make_unique<TQteProgressForm>(window.get());
        window->setEnabled(true);
        window->resize(1024, 768);
        window->show();
        QApplication::processEvents();
        QTE_FillPluginApi();
        QTE_LoadAllPlugins();
        // The sound output, as the editor opens it once its start is over; the silent driver where no
        // other is chosen, whose device thread wakes for every buffer as a sound card's does.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        QTE_InitSound();
    }

    ~EditorWithMapPlugins()
    {
        QTE_ShutdownSound();
        AsyncTexLoader_Stop();
        DevTex_Shutdown();
        progress.reset();
        window.reset();
        QTE_ShutdownTools();
        QTE_FreeHotkeyTree();
        QTE_FreeSerializers();
        QTE_UnloadAllPlugins();
        QTE_UninstallPluginServices();
        QTE_SetPromptService(nullptr);
        QTE_SetGuiThreadCalls(nullptr);
        FreeBenchGames();
    }

    // The main menu's item of the map plug-in's format under Файл > Импорт or Файл > Экспорт; null without.
    static QAction* MapItem(QMenu* menu)
    {
        for (QAction* item : menu->actions())
            if (item->text() == "Half-Life v.220 Map ( *.map )")
                return item;
        return nullptr;
    }

    ImageLibraryScope app{true};
    OnePathPrompt prompt;
    QTE_QtGuiThreadCalls guiThreadCalls;
    std::unique_ptr<TQteMainWindow> window;
    std::unique_ptr<TQteProgressForm> progress;
};

void BM_ImportMapThroughTheMainWindowAndDrawIt(benchmark::State& state)
{
    EnsureOffscreenApplication();
    EditorWithMapPlugins editor(state.range(0) ? RealShapeMapText(TheRealShapeLevel()) : GeneratedMap());
    TQteMainWindow& window = *editor.window;
    QAction* import = EditorWithMapPlugins::MapItem(window.miImport);
    if (!import)
        state.SkipWithError("no import item of the map plug-in");
    int brushes = 0;
    int entities = 0;
    // The first pass is the first open of the process: nothing of the map was touched before.
    double firstSeconds = 0.0;
    for (auto _ : state)
    {
        if (!import)
            break;
        const auto start = std::chrono::steady_clock::now();
        import->trigger();
        TQteDocumentWindow* shown = window.ActiveDocumentWindow();
        if (!shown)
        {
            state.SkipWithError("the map was not imported");
            break;
        }
        for (const std::unique_ptr<QTE_Viewport>& viewport : shown->m_pViewports)
            viewport->Redraw();
        if (firstSeconds == 0.0)
            firstSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        brushes = shown->m_pDocument->m_iBrushCount;
        entities = shown->m_pDocument->m_iEntityCount;
        delete window.m_pMdiArea->currentSubWindow();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["brushes"] = brushes;
    state.counters["entities"] = entities;
    state.counters["firstSeconds"] = firstSeconds;
}
BENCHMARK(BM_ImportMapThroughTheMainWindowAndDrawIt)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// How often the process's threads went to sleep of its own accord (their voluntary context switches): each
// is a wake-up later. A thread that ends while they are counted adds nothing.
long VoluntarySwitchesOfAllThreads()
{
    long switches = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        switches += std::max(0L, VoluntarySwitchesOfTask(std::stoi(task.path().filename().string())));
    return switches;
}

// Runs the event loop, as the idle editor does, until the condition holds; false when it did not within ten
// seconds.
bool RunEventsUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 1);
    }
    return true;
}

// Every view of the window has drawn the frames asked of it.
bool Drawn(const TQteDocumentWindow& window)
{
    return std::all_of(std::begin(window.m_pViewports), std::end(window.m_pViewports),
                       [](const std::unique_ptr<QTE_Viewport>& view) { return view->m_iRedrawCounter <= 0; });
}

// The imported map open in four views of the running editor with nothing changing: the processor time the
// whole process (the GUI thread, the render thread, the loaders) spends in a wall-clock second of its
// event loop, as a share of one core; then the wall time from a redraw request to the four views' frames.
void BM_IdleEditorWithTheMapOpenInFourViews(benchmark::State& state)
{
    EnsureOffscreenApplication();
    EditorWithMapPlugins editor(state.range(0) ? RealShapeMapText(TheRealShapeLevel()) : GeneratedMap());
    QAction* import = EditorWithMapPlugins::MapItem(editor.window->miImport);
    if (import)
        import->trigger();
    TQteDocumentWindow* shown = import ? editor.window->ActiveDocumentWindow() : nullptr;
    if (!shown)
    {
        state.SkipWithError("the map was not imported");
        return;
    }
    // The views draw the map once and come to rest.
    shown->RequestRedraw();
    if (!RunEventsUntil([&] { return Drawn(*shown); }))
    {
        state.SkipWithError("the views never drew the map");
        return;
    }
    // The GUI thread is the process's first.
    const pid_t guiThread = getpid();
    long guiWakeups = 0;
    long processWakeups = 0;
    double processSeconds = 0.0;
    double wallSeconds = 0.0;
    double redrawSeconds = 0.0;
    int redraws = 0;
    for (auto _ : state)
    {
        const long guiStart = VoluntarySwitchesOfTask(guiThread);
        const long wakeupsStart = VoluntarySwitchesOfAllThreads();
        const double processStart = ProcessSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        QEventLoop idle;
        QTimer::singleShot(1000, &idle, &QEventLoop::quit);
        idle.exec();
        processSeconds += ProcessSeconds() - processStart;
        guiWakeups += VoluntarySwitchesOfTask(guiThread) - guiStart;
        processWakeups += VoluntarySwitchesOfAllThreads() - wakeupsStart;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        const auto requested = std::chrono::steady_clock::now();
        shown->RequestRedraw();
        if (!RunEventsUntil([&] { return Drawn(*shown); }))
        {
            state.SkipWithError("a redraw request never reached its frame");
            return;
        }
        redrawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - requested).count();
        ++redraws;
    }
    state.counters["brushes"] = shown->m_pDocument->m_iBrushCount;
    state.counters["idleCorePercent"] = wallSeconds > 0.0 ? 100.0 * processSeconds / wallSeconds : 0.0;
    state.counters["guiThreadWakeupsPerSecond"] = wallSeconds > 0.0 ? guiWakeups / wallSeconds : 0.0;
    state.counters["processWakeupsPerSecond"] = wallSeconds > 0.0 ? processWakeups / wallSeconds : 0.0;
    state.counters["redrawToFrameMs"] = redraws ? 1000.0 * redrawSeconds / redraws : 0.0;
}
BENCHMARK(BM_IdleEditorWithTheMapOpenInFourViews)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// The editing sequences' real-shaped start map (tests/support/RealShapeLevel.h), imported once, exported
// to a .map through Файл > Экспорт: the records the editor hands the plug-in and the text the plug-in
// writes. With "whole" set, the sequences' "export" command as a whole: the export, the .map imported
// into a window of its own, exported from there and that window closed. Processor time, as the sequences
// bound a command's.
void BM_ExportTheSequencesRealShapeMapThroughTheMainWindow(benchmark::State& state)
{
    EnsureOffscreenApplication();
    EditorWithMapPlugins editor(RealShapeMapText(RealShapeStartSlice()));
    TQteMainWindow& window = *editor.window;
    QAction* import = EditorWithMapPlugins::MapItem(window.miImport);
    QAction* exporting = EditorWithMapPlugins::MapItem(window.miExport);
    if (import)
        import->trigger();
    TQteDocumentWindow* shown = window.ActiveDocumentWindow();
    if (!exporting || !shown)
        state.SkipWithError("the map plug-in's items did not import the map or cannot export it");
    const bool whole = state.range(0) != 0;
    for (auto _ : state)
    {
        if (!exporting || !shown)
            break;
        editor.prompt.savePath = editor.app.dir().file("exported.map");
        exporting->trigger();
        QApplication::processEvents();
        if (!whole)
            continue;
        editor.prompt.path = editor.prompt.savePath;
        import->trigger();
        TQteDocumentWindow* imported = window.ActiveDocumentWindow();
        if (!imported || imported == shown)
        {
            state.SkipWithError("the exported map did not import");
            break;
        }
        editor.prompt.savePath = editor.app.dir().file("exported-again.map");
        exporting->trigger();
        QApplication::processEvents();
        delete window.m_pMdiArea->currentSubWindow();
        QApplication::processEvents();
        window.m_pMdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(shown->parentWidget()));
    }
    if (shown)
    {
        state.counters["brushes"] = shown->m_pDocument->m_iBrushCount;
        state.counters["entities"] = shown->m_pDocument->m_iEntityCount;
    }
    std::error_code unread;
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(editor.app.dir().file("exported.map"), unread));
}
BENCHMARK(BM_ExportTheSequencesRealShapeMapThroughTheMainWindow)
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
} // namespace
