/*
 * Keeps a global registry of per-game entity class collections, keyed by the ElfHash of a
 * configuration's file name. Each collection adds itself to the registry in its constructor.
 * Lookup returns the first registered match. Collections leave the registry only through the
 * release or free-all functions, which also delete them. Class lookup compares name hashes only,
 * so two names with equal hashes resolve to whichever class comes first in the list.
 */
#include "document/GameClassesLoader.h"

#include "core/common/ElfHash.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/PluginServices.h"

#include <algorithm>
#include <cstring>

MiniVector<QTE_GameClassesLoader*> g_GameClassesLoaders;

QTE_GameClassesLoader::QTE_GameClassesLoader(QTE_Document* document)
    : m_pRenderPlugin(document->m_pRenderPlugin),
      m_uGameKey(ElfHash(document->m_pGameConfig ? document->m_pGameConfig->m_szOriginalFileName : ""))
{
    Register();
}

QTE_GameClassesLoader::QTE_GameClassesLoader(const qte_game_cfg_s* config)
    : m_uGameKey(ElfHash(config->m_szOriginalFileName))
{
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    if (QTE_BasicPlugin* plugin = plugins.findPluginByUID(config->m_uidRenderEngine))
        m_pRenderPlugin = plugins.renderPlugin(plugin);
    Register();
}

QTE_GameClassesLoader::~QTE_GameClassesLoader()
{
    for (QTE_ObjectClassDescriptor* descriptor : m_Classes)
        delete descriptor;
}

void QTE_GameClassesLoader::Register()
{
    g_GameClassesLoaders.push_back(this);
}

QTE_ObjectClassDescriptor* QTE_GameClassesLoader::FindClass(const char* name) const
{
    uint32_t hash = ElfHash(name);
    for (QTE_ObjectClassDescriptor* descriptor : m_Classes)
    {
        if (descriptor->m_uNameHash == hash)
            return descriptor;
    }
    return nullptr;
}

void QTE_GameClassesLoader::SortClasses()
{
    std::sort(m_Classes.begin(), m_Classes.end(),
              [](const QTE_ObjectClassDescriptor* a, const QTE_ObjectClassDescriptor* b)
              { return strcmp(a->m_szName, b->m_szName) < 0; });
}

QTE_GameClassesLoader* QTE_FindGameClassesLoader(const char* configFileName)
{
    uint32_t key = ElfHash(configFileName);
    for (QTE_GameClassesLoader* loader : g_GameClassesLoaders)
    {
        if (loader->m_uGameKey == key)
            return loader;
    }
    return nullptr;
}

void QTE_FreeGameClassesLoaders()
{
    for (QTE_GameClassesLoader* loader : g_GameClassesLoaders)
        delete loader;
    g_GameClassesLoaders.clear();
}

void QTE_ReleaseGameClassesLoader(QTE_GameClassesLoader* loader)
{
    for (uint32_t i = 0; i < g_GameClassesLoaders.size(); ++i)
    {
        if (g_GameClassesLoaders[i] == loader)
        {
            // Erased before the delete, so the registry never holds a freed pointer; the loop can
            // return at once because each constructor registers its object once.
            g_GameClassesLoaders.erase(i);
            delete loader;
            return;
        }
    }
}
