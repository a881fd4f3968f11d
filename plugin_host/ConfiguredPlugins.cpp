/*
 * Checks each game configuration's named texture, drawing and game-simulation plug-ins against the
 * loaded plug-ins of that kind, and builds a user message for each mismatch. A kind is described
 * by a member pointer into the configuration, the list to search and the message words. Identities
 * become names through the table of shipped plug-ins.
 */
#include "plugin_host/ConfiguredPlugins.h"

#include "document/GameConfig.h"
#include "plugin_host/PluginLists.h"

#include <algorithm>
#include <iterator>

namespace
{
struct ShippedPlugin
{
    uint32_t uid;
    const char* file;
};

// The identities the editor's own plug-ins answer.
constexpr ShippedPlugin SHIPPED_PLUGINS[] = {
    {60337561, "plugins/Ruvick.so"},   {191975177, "plugins/Plendo.so"}, {203356856, "plugins/Pavrel.so"},
    {182017184, "plugins/Dostrel.so"}, {197029475, "plugins/Morvi.so"},  {106110326, "plugins/Kelbor.so"},
    {37535638, "plugins/Sarvin.so"},   {27518346, "plugins/Tessik.so"},
};

// QTE_FindPluginByUID finds the loaded record of any kind; only that same record inside this
// kind's list counts. A plug-in loaded as another kind is therefore not Listed.
bool Listed(const TPluginList& list, uint32_t uid)
{
    return std::find(list.begin(), list.end(), QTE_FindPluginByUID(uid)) != list.end();
}
} // namespace

std::string QTE_PluginNameOfIdentity(uint32_t uid)
{
    const auto* shipped = std::find_if(std::begin(SHIPPED_PLUGINS), std::end(SHIPPED_PLUGINS),
                                       [uid](const ShippedPlugin& plugin) { return plugin.uid == uid; });
    // Identity 5, absent from the table, gives the text followed by "5".
    return shipped != std::end(SHIPPED_PLUGINS) ? shipped->file : "с идентификатором " + std::to_string(uid);
}

std::vector<std::string> QTE_ConfiguredPluginsNotLoaded()
{
    struct Kind
    {
        uint32_t qte_game_cfg_s::*uid;
        const TPluginList* list;
        const char* name;
        const char* lost;
    };
    const Kind kinds[] = {
        {&qte_game_cfg_s::m_uidTextureLoader, &g_TexturePlugins, "текстур", "у её карт не будет текстур"},
        {&qte_game_cfg_s::m_uidRenderEngine, &g_RenderPlugins, "отрисовки", "её карты не покажут моделей"},
        {&qte_game_cfg_s::m_uidGameSimulator, &g_GameSimPlugins, "игровой симуляции",
         "в её картах не будет игровой симуляции"},
    };
    std::vector<std::string> lines;
    for (const qte_game_cfg_s* config : g_GameConfigs)
        for (const Kind& kind : kinds)
        {
            const uint32_t uid = config->*kind.uid;
            // Zero means the configuration names no plug-in of that kind, so nothing is reported.
            if (uid == 0 || Listed(*kind.list, uid))
                continue;
            // The configuration is named by its file path, or by its game name when the path is
            // empty.
            const std::string configName =
                config->m_szConfigPath[0] ? config->m_szConfigPath : config->m_szGameName;
            // The message form then depends on whether the identity is loaded at all.
            const std::string plugin = QTE_PluginNameOfIdentity(uid);
            // A plug-in of another kind under that identity is loaded all the same.
            lines.push_back(QTE_FindPluginByUID(uid)
                                ? "Плагин " + plugin + ", названный игровой конфигурацией " + configName +
                                      " плагином " + kind.name + ", им не является: " + kind.lost
                                : std::string("Плагин ") + kind.name + " " + plugin +
                                      ", названный игровой конфигурацией " + configName +
                                      ", не загружен: " + kind.lost);
        }
    return lines;
}
