/*
 * Keeps every game context built, the current one and the current world in file-wide values.
 * Contexts are matched by the address of the game-name text, not by its characters, and they live
 * until RE_DestroyContexts.
 */
#include "plugins/Pavrel/GameContexts.h"

#include "plugins/Pavrel/HL1Bsp.h"

namespace
{
std::vector<std::unique_ptr<RE_GameContext>> g_contexts;
RE_GameContext* g_current = nullptr;
RE_HL1Bsp* g_world = nullptr;
} // namespace

void RE_SelectGame(const qte_re_game_s* game)
{
    g_current = nullptr;
    for (const std::unique_ptr<RE_GameContext>& context : g_contexts)
    {
        // Pointers are compared, so equal name text at another address builds a new context.
        if (context->Identity() == game->gameName)
        {
            g_current = context.get();
            break;
        }
    }
    if (!g_current)
    {
        g_contexts.push_back(std::make_unique<RE_GameContext>(game));
        g_current = g_contexts.back().get();
    }
    // Taken from the record even when it is null, so selecting a game without a world clears the
    // current world.
    g_world = static_cast<RE_HL1Bsp*>(game->world);
}

RE_GameContext* RE_CurrentContext()
{
    return g_current;
}

RE_HL1Bsp* RE_CurrentWorld()
{
    return g_world;
}

const std::vector<std::unique_ptr<RE_GameContext>>& RE_Contexts()
{
    return g_contexts;
}

void RE_ForgetWorld(const RE_HL1Bsp* world)
{
    if (g_world == world)
        g_world = nullptr;
}

void RE_FreeLentFile(void* bytes)
{
    for (const std::unique_ptr<RE_GameContext>& context : g_contexts)
    {
        if (context->FreeFile(bytes))
            return;
    }
}

void RE_DestroyContexts()
{
    // Cleared before the contexts are destroyed, so neither pointer is left naming freed memory.
    g_current = nullptr;
    g_world = nullptr;
    g_contexts.clear();
}
