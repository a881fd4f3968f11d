#pragma once

#include <cstdint>

struct qte_texture_s;

// A document's counted reference to one catalogue texture; faces draw through it. The document owns
// these objects; the texture belongs to its category.
class QTE_DocTexture
{
public:
    qte_texture_s* m_pTexture;
    int32_t m_iUseCount;
    // Under the cursor at the texture history's last drawing, which sets it; its pick reads it.
    uint8_t hovered = 0;

    explicit QTE_DocTexture(qte_texture_s* texture);

    // Binds the texture's GL texture, or the next loading-animation frame while it has no image. Queues
    // nothing: that is the caller's business.
    void Bind() const;
    // The image's texture size; 256 while there is no image.
    int32_t Width() const;
    int32_t Height() const;

    // Count only: nothing happens at 0 or below; the document decides about unused entries.
    QTE_DocTexture* AddRef();
    QTE_DocTexture* Release();
};
