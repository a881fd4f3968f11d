/*
 * Tells the document's render plug-in which game, game path, mod and compiled world it is drawing,
 * through the host's setGame call. Nothing is sent without a render plug-in, a game configuration
 * or an installed setGame.
 */
#include "document/RenderPluginGame.h"

#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/PluginServices.h"
#include "plugins/plugin_api/RenderRecords.h"

void QTE_SetRenderPluginGame(QTE_Document* document)
{
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    const qte_game_cfg_s* config = document->m_pGameConfig;
    if (!document->m_pRenderPlugin || !config || !plugins.setGame)
        return;
    // The strings are the configuration's, which outlives every document of it.
    const qte_re_game_s game = {config->m_szGameName, config->m_szGamePath, config->m_szModName,
                                reinterpret_cast<ReWorldHandle>(document->m_hWorld)};
    plugins.setGame(document->m_pRenderPlugin, &game);
}
