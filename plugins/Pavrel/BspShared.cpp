/*
 * Keeps the shader program and bump picture that every world shares in two file-wide pointers.
 * RE_LoadBspShared refreshes both, giving the previous picture back to the host first, and
 * RE_ForgetBspShared clears them.
 */
#include "plugins/Pavrel/BspShared.h"

#include "plugins/Pavrel/GameContexts.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"

namespace
{
RE_ShaderProgram* g_program = nullptr;
PictavoImage* g_bump = nullptr;

void FreeBumpImage()
{
    PluginApi* api = MapPlugin_Api();
    if (g_bump && api && api->pApi_FreeImage)
        api->pApi_FreeImage(g_bump);
    // Cleared even when the host has no free slot, so the old pointer is never handed out or freed
    // again.
    g_bump = nullptr;
}
} // namespace

RE_ShaderProgram* RE_BspProgram()
{
    return g_program;
}

PictavoImage* RE_BumpImage()
{
    return g_bump;
}

void RE_LoadBspShared()
{
    RE_GameContext* context = RE_CurrentContext();
    g_program = context ? context->FindProgram("normal_mapping_bsp") : nullptr;
    FreeBumpImage();
    PluginApi* api = MapPlugin_Api();
    if (api && api->pApi_LoadImage)
        g_bump = api->pApi_LoadImage("bump.tga", nullptr, 0);
}

void RE_ForgetBspShared()
{
    FreeBumpImage();
    g_program = nullptr;
}
