/*
 * A mutex-guarded stack of document-texture pairs for the background loader. Marking the texture
 * queued happens before the lock, so a texture is pushed at most once until it is unmarked.
 */
#include "core/TextureQueue.h"

#include "core/TextureImageAccess.h"

bool QTE_TextureQueue::Enqueue(qte_texture_s* texture, QTE_Document* document)
{
    // The atomic mark, not the queue contents, keeps two threads from pushing the same texture.
    if (!QTE_MarkTextureQueued(texture))
        return false;
    std::lock_guard lock(m_lock);
    m_entries.push_back({document, texture});
    return true;
}

bool QTE_TextureQueue::TakeLast(texture_que_s* entry)
{
    std::lock_guard lock(m_lock);
    if (m_entries.empty())
        return false;
    *entry = m_entries.back();
    // The back is the entry pushed last, so loading runs newest first.
    m_entries.pop_back();
    return true;
}

void QTE_TextureQueue::Clear()
{
    std::lock_guard lock(m_lock);
    // The textures are not unmarked here, so Enqueue refuses them afterwards.
    m_entries.clear();
}

size_t QTE_TextureQueue::Size() const
{
    std::lock_guard lock(m_lock);
    return m_entries.size();
}

void QTE_TextureQueue::RemoveDocument(const QTE_Document* document)
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_entries,
                  [&](const texture_que_s& entry)
                  {
                      if (entry.document != document)
                          return false;
                      // Unmarked while the lock is held, as each entry is erased.
                      QTE_UnmarkTextureQueued(entry.texture);
                      return true;
                  });
}
