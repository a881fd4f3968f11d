#pragma once

#include <cstdint>
#include <memory>

struct PictavoImage;
struct qte_texture_s;

// A document's counted reference to one texture; faces draw through it. The document owns these
// objects. A catalogue texture belongs to its category; a name the catalogue lacks gets a record of its
// own, owned here, that carries the name and is drawn with another texture's picture.
class QTE_DocTexture
{
public:
    qte_texture_s* m_pTexture;
    int32_t m_iUseCount;
    // Under the cursor at the texture history's last drawing, which sets it; its pick reads it.
    uint8_t hovered = 0;

    explicit QTE_DocTexture(qte_texture_s* texture);
    // A record of the name (cut to the record's field), drawn with the picture of `picture`.
    QTE_DocTexture(const char* name, qte_texture_s* picture);
    ~QTE_DocTexture();
    QTE_DocTexture(const QTE_DocTexture&) = delete;
    QTE_DocTexture& operator=(const QTE_DocTexture&) = delete;

    // The texture whose picture draws this one: its own, or the one a missing name is drawn with.
    qte_texture_s* Picture() const { return m_pOwnRecord ? m_pPicture : m_pTexture; }
    // A name the catalogue lacks.
    bool IsMissing() const { return m_pOwnRecord != nullptr; }
    // The picture's image; null while there is none.
    PictavoImage* Image() const;
    // Binds the picture's GL texture, or the next loading-animation frame while it has no image. Queues
    // nothing: that is the caller's business.
    void Bind() const;
    // The picture's texture size; 256 while there is no image.
    int32_t Width() const;
    int32_t Height() const;

    // Count only: nothing happens at 0 or below; the document decides about unused entries.
    QTE_DocTexture* AddRef();
    QTE_DocTexture* Release();

private:
    // Both set only for a name the catalogue lacks.
    qte_texture_s* m_pPicture = nullptr;
    std::unique_ptr<qte_texture_s> m_pOwnRecord;
};
