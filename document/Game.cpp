/*
 * Makes one game handle per loaded configuration; the old handles leave the list without being
 * deleted.
 */
#include "document/Game.h"

#include "document/GameConfig.h"

MiniVector<QTE_Game*> g_Games;

QTE_Game::QTE_Game(qte_game_cfg_s* config) : m_pConfig(config) {}

void QTE_BuildGames()
{
    g_Games.clear();
    for (qte_game_cfg_s* config : g_GameConfigs)
        g_Games.push_back(new QTE_Game(config));
}
