/*
 * Holds the plug-in host calls the document layer goes through. Until the host installs its table,
 * a defaults table answers the first five calls with no plug-in, no description, no renderer, a
 * model index of -1 and no texture categories, and leaves the rest null.
 */
#include "document/PluginServices.h"

namespace
{
QTE_BasicPlugin* FindNoPlugin(uint32_t)
{
    return nullptr;
}

const char* NoDescription(const QTE_BasicPlugin*)
{
    return "";
}

QTE_RePlugin* NoRenderPlugin(QTE_BasicPlugin*)
{
    return nullptr;
}

int LoadNoModel(QTE_RePlugin*, const char*, const char*)
{
    return -1;
}

qte_textures_category_s** NoTextureCategories(QTE_BasicPlugin*, int32_t* count)
{
    *count = 0;
    return nullptr;
}

const QTE_PluginServices DEFAULT_SERVICES = {
    FindNoPlugin, NoDescription, NoRenderPlugin, LoadNoModel, NoTextureCategories,
    nullptr,      nullptr,       nullptr,        nullptr,     nullptr,
    nullptr,      nullptr,       nullptr,        nullptr};
const QTE_PluginServices* g_services = &DEFAULT_SERVICES;
} // namespace

void QTE_SetPluginServices(const QTE_PluginServices* services)
{
    g_services = services ? services : &DEFAULT_SERVICES;
}

const QTE_PluginServices& QTE_GetPluginServices()
{
    return *g_services;
}
