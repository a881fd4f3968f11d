// A script that makes 4,000 box brushes in the active map, run as the script editor runs it: its history
// step and the history list refilled as the main window refills it.

#include "core/ActiveDocument.h"
#include "core/DevTextures.h"
#include "document/CommonBrushObjects.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"
#include "document/HistoryListView.h"
#include "document/HistoryTracker.h"
#include "document/ObjectProvider.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "scripting/LuaState.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The document that the active-document query returns and that the window's history refresh fills
// from. It is set only while an iteration's document lives.
QTE_Document* g_pDocument = nullptr;

// The list's rows, as the main window's list box holds them: each entry's text.
struct RowList : QTE_HistoryListView
{
    std::vector<std::string> rows;
    void Clear() override { rows.clear(); }
    void AddEntry(const char* text, int32_t) override { rows.emplace_back(text); }
    void SetStatusPanel(int, const char*) override {}
};

// Refills the row list from the document's history each time it is asked, as the main window does.
struct ListRefillingWindow : QTE_DocumentWindowLink
{
    RowList list;
    void RequestRedraw() override {}
    void RefreshHistoryList() override { g_pDocument->m_pHistory->FillList(&list); }
    bool IsClosing() const override { return false; }
    void SetFileName(const char*) override {}
};

// The script makes 4,000 boxes of 32 units, 64 to a row at 48-unit spacing, so x runs from -1536
// to 1488 and y from -1536 to 1440.
const char SCRIPT[] =
    "for i = 0, 3999 do\n"
    "  local x, y = (i % 64) * 48 - 1536, math.floor(i / 64) * 48 - 1536\n"
    "  BrushWork.CreatePrimitiveBrush({x = x, y = y, z = 0}, {x = x + 32, y = y + 32, z = 32})\n"
    "end";

void BM_ScriptMakes4000Brushes(benchmark::State& state)
{
    qte_texture_s emo{};
    qte_texture_s* const shownTexture = g_EmoTexture;
    // g_EmoTexture points at a zeroed local texture for the whole run and is put back at the end.
    g_EmoTexture = &emo;
    qte_game_cfg_s config{};
    config.m_iGridSize = 8192;
    QTE_CommonBrushObjects primitives;
    QTE_ObjectPanel panel;
    panel.m_pChosenProvider = &primitives;
    panel.m_iChosenObject = 0;
    // The object panel chooses the first common brush object before any script runs. It is cleared
    // at the end so that nothing keeps pointing at this stack panel.
    QTE_SetObjectPanel(&panel);
    QTE_SetActiveDocumentQuery([] { return g_pDocument; });
    ListRefillingWindow window;
    for (auto _ : state)
    {
        // Only lua.Run is timed: building the document and tearing it down both run with the timer
        // paused.
        state.PauseTiming();
        auto document = std::make_unique<QTE_Document>();
        document->m_pGameConfig = &config;
        document->NewMap();
        document->m_pWindow = &window;
        g_pDocument = document.get();
        QTE_LuaState lua(SCRIPT);
        state.ResumeTiming();
        lua.Run();
        state.PauseTiming();
        state.counters["objects"] = document->m_Objects.count;
        state.counters["entries"] = static_cast<double>(window.list.rows.size());
        // The window link and the global are cleared before the document is destroyed, so neither
        // is left pointing at it.
        document->m_pWindow = nullptr;
        g_pDocument = nullptr;
        document.reset();
        state.ResumeTiming();
    }
    QTE_SetActiveDocumentQuery(nullptr);
    QTE_SetObjectPanel(nullptr);
    QTE_FreeGameClassesLoaders();
    g_EmoTexture = shownTexture;
}
BENCHMARK(BM_ScriptMakes4000Brushes)->Unit(benchmark::kMillisecond);
} // namespace
