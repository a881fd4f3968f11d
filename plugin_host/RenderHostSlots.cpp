#include "plugin_host/RenderHostSlots.h"

#include "core/ActiveDocument.h"
#include "core/AsyncTexLoader.h"
#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "core/GLContextLock.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "document/Document.h"
#include "engine/GLContext.h"
#include "plugin_host/PluginHostShell.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <cstring>
#include <strings.h>

int32_t g_iCurrentRenderType = 1;

namespace
{
// What a null document answers; never filled.
MiniVector<qte_textures_category_s*> g_emptyCategoryList;
// The camera answer, overwritten by every call.
re_camera_s g_cameraRecord;

// A picture of its own of the missing texture, for a caller that gives it back; null while there is none.
PictavoImage* LoadMissingTexturePicture()
{
    return g_EmoTexture ? QTE_LoadImage(g_EmoTexture->path, nullptr, 0) : nullptr;
}

QTE_DocumentViewport* ActiveViewport()
{
    const QTE_Document* document = QTE_GetActiveDocument();
    return document ? document->m_pCurrentViewport : nullptr;
}
} // namespace

MiniVector<qte_textures_category_s*>* QTE_pApi_GetDocumentWads(void* document)
{
    if (!document)
        return &g_emptyCategoryList;
    MiniVector<qte_textures_category_s*>& categories =
        static_cast<QTE_Document*>(document)->m_UsedTextureCategories;
    categories.clear();
    for (const QTE_DocTexture* docTexture : static_cast<QTE_Document*>(document)->m_Textures)
    {
        qte_textures_category_s* category =
            docTexture->m_pTexture ? docTexture->m_pTexture->category : nullptr;
        if (category)
            categories.AddUnique(category);
        // A built-in texture on a face reaches the map's compilers through the pack that holds its name:
        // "aaatrigger" is the editor's own and halflife.wad's.
        if (category && !category->path[0] && docTexture->m_iUseCount > 0)
        {
            if (qte_textures_category_s* pack =
                    static_cast<QTE_Document*>(document)->PluginCategoryOf(docTexture->m_pTexture->name))
                categories.AddUnique(pack);
        }
    }
    return &categories;
}

const re_camera_s* QTE_pApi_GetCamera()
{
    QTE_DocumentViewport* viewport = ActiveViewport();
    if (!viewport)
        return nullptr;
    const QTE_PluginHostShell& shell = QTE_GetPluginHostShell();
    if (shell.IsModelBrowserVisible())
        return shell.ModelBrowserCamera();
    const void* viewVectors = shell.ViewportViewVectors(viewport);
    if (!viewVectors)
        return nullptr;
    memcpy(&g_cameraRecord, viewVectors, sizeof(g_cameraRecord));
    return &g_cameraRecord;
}

void QTE_pApi_GetViewState(float* frameTime, float* time)
{
    const QTE_PluginHostShell& shell = QTE_GetPluginHostShell();
    if (shell.IsModelBrowserVisible())
    {
        shell.ModelBrowserViewState(frameTime, time);
        return;
    }
    if (QTE_DocumentViewport* viewport = ActiveViewport())
        shell.ViewportTimes(viewport, frameTime, time);
}

int32_t QTE_pApi_GetRenderMode()
{
    return g_iCurrentRenderType;
}

PictavoImage* QTE_pApi_LoadImage(const char* name, const void* data, int32_t size)
{
    if (!data && name && strcasecmp(name, "Emo") == 0)
        return LoadMissingTexturePicture();
    return QTE_LoadImage(name, data, size);
}

void QTE_pApi_LoadTexture(qte_texture_s* texture)
{
    qe_gl_prepare_context();
    QTE_Document* document = QTE_GetActiveDocument();
    // Without a document there is no texture plug-in: the picture comes from the texture's own file.
    if (!document)
        texture->flags = QTE_TEXTURE_FLAG_OWN_PATH;
    GLContextLock();
    QTE_SynchLoadTexture(texture, document);
    // The plug-in gives back every image it is handed: the document's shared missing-texture picture
    // would be freed under the document, so the record gets a load of its own.
    PictavoImage* image = QTE_TextureImage(texture);
    if (image && g_EmoTexture && image == QTE_TextureImage(g_EmoTexture))
        QTE_PublishTextureImage(texture, LoadMissingTexturePicture());
    GLContextUnlock();
}

ReWorldHandle QTE_pApi_GetWorld()
{
    const QTE_Document* document = QTE_GetActiveDocument();
    return document ? reinterpret_cast<ReWorldHandle>(document->m_hWorld) : nullptr;
}
