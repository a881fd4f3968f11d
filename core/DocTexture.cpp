/*
 * Wraps a texture record for a document. It draws with the picture's uploaded image when there is
 * one; otherwise it binds the next loading-animation frame and reports a 256 by 256 size.
 */
#include "core/DocTexture.h"

#include "core/DevTextures.h"
#include "core/TextureImageAccess.h"
#include "core/common/BoundedCopy.h"
#include "engine/GLEntryPoints.h"
#include "plugins/plugin_api/TextureRecords.h"

namespace
{
constexpr int32_t UNLOADED_TEXTURE_SIZE = 256;
}

QTE_DocTexture::QTE_DocTexture(qte_texture_s* texture) : m_pTexture(texture), m_iUseCount(0) {}

QTE_DocTexture::QTE_DocTexture(const char* name, qte_texture_s* picture)
    : m_pTexture(nullptr), m_iUseCount(0), m_pPicture(picture),
      m_pOwnRecord(std::make_unique<qte_texture_s>())
{
    // Set in the body because m_pTexture is declared before m_pOwnRecord and so is initialised
    // first, when the record does not yet exist.
    m_pTexture = m_pOwnRecord.get();
    QTE_BoundedCopy(m_pTexture->name, sizeof(m_pTexture->name), name);
    // Never to be loaded: its picture is another texture's.
    m_pTexture->loadState = QTE_TEXTURE_LOADED;
}

QTE_DocTexture::~QTE_DocTexture() = default;

PictavoImage* QTE_DocTexture::Image() const
{
    const qte_texture_s* picture = Picture();
    // A missing name given no picture has no image and draws as loading.
    return picture ? QTE_TextureImage(picture) : nullptr;
}

void QTE_DocTexture::Bind() const
{
    if (PictavoImage* image = Image())
        glBindTexture(GL_TEXTURE_2D, image->texture);
    else
        DevTex_BindLoadingFrame();
}

int32_t QTE_DocTexture::Width() const
{
    PictavoImage* image = Image();
    return image ? image->textureWidth : UNLOADED_TEXTURE_SIZE;
}

int32_t QTE_DocTexture::Height() const
{
    PictavoImage* image = Image();
    return image ? image->textureHeight : UNLOADED_TEXTURE_SIZE;
}

QTE_DocTexture* QTE_DocTexture::AddRef()
{
    ++m_iUseCount;
    return this;
}

QTE_DocTexture* QTE_DocTexture::Release()
{
    --m_iUseCount;
    return this;
}
