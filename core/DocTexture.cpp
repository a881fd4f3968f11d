#include "core/DocTexture.h"

#include "core/DevTextures.h"
#include "core/TextureImageAccess.h"
#include "engine/GLEntryPoints.h"

namespace
{
constexpr int32_t UNLOADED_TEXTURE_SIZE = 256;
}

QTE_DocTexture::QTE_DocTexture(qte_texture_s* texture) : m_pTexture(texture), m_iUseCount(0) {}

void QTE_DocTexture::Bind() const
{
    if (PictavoImage* image = QTE_TextureImage(m_pTexture))
        glBindTexture(GL_TEXTURE_2D, image->texture);
    else
        DevTex_BindLoadingFrame();
}

int32_t QTE_DocTexture::Width() const
{
    PictavoImage* image = QTE_TextureImage(m_pTexture);
    return image ? image->textureWidth : UNLOADED_TEXTURE_SIZE;
}

int32_t QTE_DocTexture::Height() const
{
    PictavoImage* image = QTE_TextureImage(m_pTexture);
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
