#include "core/AsyncTexLoader.h"
#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "document/Document.h"
#include "document/PluginServices.h"
#include "document/TextureHistoryManager.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <strings.h>

namespace
{
qte_texture_s* FindInCategory(const qte_textures_category_s* category, const char* name)
{
    if (!category)
        return nullptr;
    for (qte_texture_s* texture : category->textures)
    {
        if (texture && strcasecmp(texture->name, name) == 0)
            return texture;
    }
    return nullptr;
}

// The catalogue texture of that name: the texture plug-in's categories in their order, then the
// built-in category. A match not requested yet is loaded at once.
qte_texture_s* FindCatalogueTexture(QTE_Document* document, const char* name)
{
    qte_texture_s* found = nullptr;
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    if (plugins.textureCategories)
    {
        int32_t count = 0;
        qte_textures_category_s** categories = plugins.textureCategories(document->m_pTexturePlugin, &count);
        for (int32_t i = 0; i < count && !found; ++i)
            found = FindInCategory(categories[i], name);
    }
    if (!found)
        found = FindInCategory(g_DevTexCategory, name);
    if (found && found->loadState == QTE_TEXTURE_NOT_REQUESTED)
        QTE_SynchLoadTexture(found, document);
    return found;
}

QTE_DocTexture* FindRegistered(const std::vector<QTE_DocTexture*>& registry, const char* name)
{
    for (QTE_DocTexture* texture : registry)
    {
        if (strcasecmp(texture->m_pTexture->name, name) == 0)
            return texture;
    }
    return nullptr;
}
} // namespace

QTE_DocTexture* QTE_Document::UseTexture(qte_texture_s* texture)
{
    if (!m_pTexturePlugin)
    {
        m_FallbackTextures.push_back(new QTE_DocTexture(g_EmoTexture));
        return m_FallbackTextures.back();
    }
    QTE_DocTexture* entry = nullptr;
    for (QTE_DocTexture* registered : m_Textures)
    {
        if (registered->m_pTexture == texture)
        {
            entry = registered;
            break;
        }
    }
    if (!entry)
    {
        entry = new QTE_DocTexture(texture);
        m_Textures.push_back(entry);
    }
    m_pCurrentTexture = entry;
    m_pTextureHistory->Add(entry);
    return entry;
}

QTE_DocTexture* QTE_Document::UseTextureByName(const char* name)
{
    if (!m_pTexturePlugin)
        return UseTexture(g_EmoTexture);
    if (QTE_DocTexture* registered = FindRegistered(m_Textures, name))
    {
        m_pCurrentTexture = registered;
        m_pTextureHistory->Add(registered);
        return registered;
    }
    qte_texture_s* texture = FindCatalogueTexture(this, name);
    return UseTexture(texture ? texture : g_EmoTexture);
}

QTE_DocTexture* QTE_Document::GetTextureByName(const char* name)
{
    if (!m_pTexturePlugin)
    {
        m_FallbackTextures.push_back(new QTE_DocTexture(g_EmoTexture));
        return m_FallbackTextures.back();
    }
    if (QTE_DocTexture* registered = FindRegistered(m_Textures, name))
        return registered;
    qte_texture_s* texture = FindCatalogueTexture(this, name);
    if (!texture)
        return UseTexture(g_EmoTexture);
    m_Textures.push_back(new QTE_DocTexture(texture));
    return m_Textures.back();
}

QTE_DocTexture* QTE_Document::GetTexture(const char* name)
{
    return GetTextureByName(name);
}
