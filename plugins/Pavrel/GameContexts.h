#pragma once

#include "plugins/Pavrel/GameContext.h"

#include <memory>
#include <vector>

class RE_HL1Bsp;

// The process-wide game contexts: the list in the order built, the current one and the current world.

// Makes the context of the record's game-name address current, building it on first use, and the
// record's world the current world.
void RE_SelectGame(const qte_re_game_s* game);

// Null until the first game is selected.
RE_GameContext* RE_CurrentContext();
RE_HL1Bsp* RE_CurrentWorld();
const std::vector<std::unique_ptr<RE_GameContext>>& RE_Contexts();

// A world about to be deleted stops being the current one.
void RE_ForgetWorld(const RE_HL1Bsp* world);

// Frees a file any context lent; bytes no context lent are left alone.
void RE_FreeLentFile(void* bytes);

// Destroys every context; nothing is current afterwards.
void RE_DestroyContexts();
