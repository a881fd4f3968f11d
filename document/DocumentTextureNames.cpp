#include "core/AsyncTexLoader.h"
#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "core/GLContextLock.h"
#include "document/Document.h"
#include "document/PluginServices.h"
#include "document/TextureHistoryManager.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{
// A catalogue name need not end within its field.
bool NameMatches(const char (&field)[256], const char* name)
{
    const size_t length = strnlen(field, sizeof(field));
    return length == strlen(name) && strncasecmp(field, name, length) == 0;
}

qte_texture_s* FindInCategory(const qte_textures_category_s* category, const char* name)
{
    if (!category || category->textureCount <= 0)
        return nullptr;
    // The plug-in says how many of its list the host walks.
    const uint32_t count = std::min(static_cast<uint32_t>(category->textureCount), category->textures.count);
    for (uint32_t i = 0; i < count; ++i)
    {
        qte_texture_s* texture = category->textures[i];
        if (texture && NameMatches(texture->name, name))
            return texture;
    }
    return nullptr;
}

// The texture of that name in the texture plug-in's categories, in their order; its category is written
// to `where` when given.
qte_texture_s* FindPluginTexture(const QTE_Document* document, const char* name,
                                 qte_textures_category_s** where = nullptr)
{
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    if (!document->m_pTexturePlugin || !plugins.textureCategories)
        return nullptr;
    int32_t count = 0;
    qte_textures_category_s** categories = plugins.textureCategories(document->m_pTexturePlugin, &count);
    for (int32_t i = 0; categories && i < count; ++i)
    {
        if (qte_texture_s* found = FindInCategory(categories[i], name))
        {
            if (where)
                *where = categories[i];
            return found;
        }
    }
    return nullptr;
}

// The catalogue texture of that name: the texture plug-in's categories in their order, then the
// built-in category. A match not requested yet is loaded at once, under the GL lock: the background
// loader may be uploading, and a texture plug-in need not allow two loads at the same time.
qte_texture_s* FindCatalogueTexture(QTE_Document* document, const char* name)
{
    qte_texture_s* found = FindPluginTexture(document, name);
    if (!found)
        found = FindInCategory(g_DevTexCategory, name);
    if (found && found->loadState == QTE_TEXTURE_NOT_REQUESTED)
    {
        GLContextLock();
        QTE_SynchLoadTexture(found, document);
        GLContextUnlock();
    }
    return found;
}

QTE_DocTexture* FindRegistered(const std::vector<QTE_DocTexture*>& registry, const char* name)
{
    for (QTE_DocTexture* texture : registry)
    {
        if (NameMatches(texture->m_pTexture->name, name))
            return texture;
    }
    return nullptr;
}
} // namespace

QTE_DocTexture* QTE_Document::RegisterTexture(qte_texture_s* texture)
{
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    // Until the document is ready its game may not be set in the render plug-in yet.
    if (m_pRenderPlugin && m_bReady && plugins.textureFlags)
        texture->flags = plugins.textureFlags(m_pRenderPlugin, texture->name);
    m_Textures.push_back(new QTE_DocTexture(texture));
    return m_Textures.back();
}

QTE_DocTexture* QTE_Document::UseMissingTexture(const char* name)
{
    QTE_DocTexture* entry = FindRegistered(m_Textures, name);
    if (!entry)
    {
        // Drawn as the missing picture is: no flags from the render plug-in.
        m_Textures.push_back(new QTE_DocTexture(name, g_EmoTexture));
        entry = m_Textures.back();
    }
    if (m_pTexturePlugin)
        m_pCurrentTexture = entry;
    return entry;
}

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
        entry = RegisterTexture(texture);
    m_pCurrentTexture = entry;
    m_pTextureHistory->Add(entry);
    return entry;
}

QTE_DocTexture* QTE_Document::UseTextureByName(const char* name)
{
    if (!m_pTexturePlugin)
        return UseMissingTexture(name);
    if (QTE_DocTexture* registered = FindRegistered(m_Textures, name))
    {
        m_pCurrentTexture = registered;
        if (!registered->IsMissing())
            m_pTextureHistory->Add(registered);
        return registered;
    }
    qte_texture_s* texture = FindCatalogueTexture(this, name);
    return texture ? UseTexture(texture) : UseMissingTexture(name);
}

QTE_DocTexture* QTE_Document::GetTextureByName(const char* name)
{
    QTE_DocTexture* found = FindTextureByName(name);
    return found ? found : UseMissingTexture(name);
}

QTE_DocTexture* QTE_Document::FindTextureByName(const char* name)
{
    if (!m_pTexturePlugin)
        return nullptr;
    if (QTE_DocTexture* registered = FindRegistered(m_Textures, name))
        return registered;
    qte_texture_s* texture = FindCatalogueTexture(this, name);
    return texture ? RegisterTexture(texture) : nullptr;
}

QTE_DocTexture* QTE_Document::GetTexture(const char* name)
{
    return GetTextureByName(name);
}

qte_textures_category_s* QTE_Document::PluginCategoryOf(const char* name)
{
    qte_textures_category_s* category = nullptr;
    FindPluginTexture(this, name, &category);
    return category;
}

void QTE_Document::RenderTextureHistory()
{
    m_pTextureHistory->Render();
}
