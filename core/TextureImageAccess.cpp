/*
 * Reaches a texture record's load state and image pointer through atomic references, so threads
 * can share the record without changing its layout. Claiming, queueing and unqueueing are
 * compare-and-swap moves between states, each succeeding for one caller only; the image is
 * published with release and read with acquire.
 */
#include "core/TextureImageAccess.h"

#include <atomic>

namespace
{
// atomic_ref requires the field to meet its alignment; these checks stop the build when the plain
// types would fall short.
static_assert(alignof(int32_t) >= std::atomic_ref<int32_t>::required_alignment);
static_assert(alignof(PictavoImage*) >= std::atomic_ref<PictavoImage*>::required_alignment);

// Only the host writes these fields; reading through a const record is still a read.
std::atomic_ref<int32_t> LoadState(const qte_texture_s* texture)
{
    // The const_cast only lets the reading functions accept a const record; they only load.
    return std::atomic_ref<int32_t>(const_cast<qte_texture_s*>(texture)->loadState);
}

std::atomic_ref<PictavoImage*> Image(const qte_texture_s* texture)
{
    return std::atomic_ref<PictavoImage*>(const_cast<qte_texture_s*>(texture)->image);
}
} // namespace

bool QTE_ClaimTexture(qte_texture_s* texture)
{
    std::atomic_ref<int32_t> state = LoadState(texture);
    // A relaxed first read is enough: the exchange below supplies the ordering.
    int32_t seen = state.load(std::memory_order_relaxed);
    while (seen != QTE_TEXTURE_LOADED)
    {
        // compare_exchange_weak may fail spuriously; on any failure seen is refreshed and the loop
        // retries until this call wins or another thread has already set the loaded state.
        if (state.compare_exchange_weak(seen, QTE_TEXTURE_LOADED, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

bool QTE_MarkTextureQueued(qte_texture_s* texture)
{
    int32_t expected = QTE_TEXTURE_NOT_REQUESTED;
    // Only a never-requested texture becomes queued, so a queued or loaded one is refused.
    return LoadState(texture).compare_exchange_strong(expected, QTE_TEXTURE_QUEUED,
                                                      std::memory_order_acq_rel);
}

void QTE_UnmarkTextureQueued(qte_texture_s* texture)
{
    int32_t expected = QTE_TEXTURE_QUEUED;
    // Only a queued texture goes back; one claimed meanwhile stays loaded.
    LoadState(texture).compare_exchange_strong(expected, QTE_TEXTURE_NOT_REQUESTED,
                                               std::memory_order_acq_rel);
}

int32_t QTE_TextureLoadState(const qte_texture_s* texture)
{
    return LoadState(texture).load(std::memory_order_acquire);
}

void QTE_PublishTextureImage(qte_texture_s* texture, PictavoImage* image)
{
    Image(texture).store(image, std::memory_order_release);
}

PictavoImage* QTE_TextureImage(const qte_texture_s* texture)
{
    return Image(texture).load(std::memory_order_acquire);
}
