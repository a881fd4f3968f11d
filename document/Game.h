#pragma once

#include "core/common/MiniVector.h"

struct qte_game_cfg_s;

// A game offered to the user: the handle through which a document window reaches its configuration.
class QTE_Game
{
public:
    explicit QTE_Game(qte_game_cfg_s* config);

    // Not owned.
    qte_game_cfg_s* m_pConfig;
};

// One game per configuration of g_GameConfigs, in the same order.
extern MiniVector<QTE_Game*> g_Games;

// Forgets the games (document windows may still point to them) and makes one per configuration.
void QTE_BuildGames();
