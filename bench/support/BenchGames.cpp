/*
 * Frees the game configurations, deletes every game in g_Games and empties the list, then frees
 * the class loaders.
 */
#include "bench/support/BenchGames.h"

#include "document/Game.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"

void FreeBenchGames()
{
    QTE_FreeGameConfigs();
    for (QTE_Game* game : g_Games)
        delete game;
    g_Games.clear();
    QTE_FreeGameClassesLoaders();
}
