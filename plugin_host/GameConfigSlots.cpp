/*
 * Answers plug-ins' questions about game configurations. These are which configuration is current,
 * which paths of a plug-in's entries a configuration uses, and whether a whole configuration file
 * is being edited. The current configuration comes from the settings window's combo while that
 * window shows, and otherwise from the active document.
 */
#include "plugin_host/GameConfigSlots.h"

#include "core/ActiveDocument.h"
#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "plugin_host/PluginHostShell.h"
#include "plugins/plugin_api/PluginConfig.h"

#include <cstdlib>

bool g_bGameConfigEditing = false;

const qte_game_cfg_s* QTE_pApi_GetCurrentGameConfig()
{
    const QTE_PluginHostShell& shell = QTE_GetPluginHostShell();
    if (shell.IsSettingsWindowVisible())
    {
        // Nothing chosen in the combo (-1) names no configuration.
        const int index = shell.SettingsGameConfigIndex();
        // The negative check comes before the unsigned cast, so -1 never wraps; index 3 with 3
        // configurations is refused.
        if (index < 0 || static_cast<uint32_t>(index) >= g_GameConfigs.count)
            return nullptr;
        return g_GameConfigs[static_cast<uint32_t>(index)];
    }
    const QTE_Document* document = QTE_GetActiveDocument();
    return document ? document->m_pGameConfig : nullptr;
}

qte_list_name_t* QTE_pApi_GetConfigStrings(const MiniVector<qte_plugin_cfg_entry_s*>* entries,
                                           const qte_game_cfg_s* key, qte_list_name_t** names, int32_t* count)
{
    const uint32_t entryCount = entries ? entries->count : 0;
    // At least one element is allocated, so an empty entry list still gets an array of its own to
    // give back.
    auto* result =
        static_cast<qte_list_name_t*>(calloc(entryCount ? entryCount : 1, sizeof(qte_list_name_t)));
    int32_t copied = 0;
    for (uint32_t i = 0; i < entryCount; ++i)
    {
        const qte_plugin_cfg_entry_s* entry = (*entries)[i];
        // A configuration's list holds what it uses: its own paths and those bound to every configuration.
        if (entry->gameConfig != key && entry->gameConfig)
            continue;
        // A path too long for the name size is kept cut, with a message, rather than dropped.
        if (!QTE_BoundedCopy(result[copied], sizeof(qte_list_name_t), entry->path))
            QTE_Printf("QTE_pApi_GetConfigStrings(): путь обрезан до %zu байт: %s",
                       sizeof(qte_list_name_t) - 1, result[copied]);
        ++copied;
    }
    // Either out-pointer may be null; the array is returned either way, and the caller owns it.
    if (names)
        *names = result;
    if (count)
        *count = copied;
    return result;
}

bool QTE_pApi_IsGameConfigEditing()
{
    return g_bGameConfigEditing;
}
