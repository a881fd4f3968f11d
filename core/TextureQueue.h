#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

class QTE_Document;
struct qte_texture_s;

// One queued texture, with the document whose texture plug-in loads it (null for textures that load
// from their own path).
struct texture_que_s
{
    QTE_Document* document;
    qte_texture_s* texture;
};

// The background loader's queue: a stack, so the texture asked for last is uploaded first. Any thread
// may add and take; each call locks the queue for its own duration only.
class QTE_TextureQueue
{
public:
    // Adds the texture unless it was queued or loaded before (its load state is not 0); true when added.
    bool Enqueue(qte_texture_s* texture, QTE_Document* document);
    // Removes the entry added last into *entry; false when the queue is empty.
    bool TakeLast(texture_que_s* entry);
    // Drops every entry; their textures stay in the queued state.
    void Clear();
    // Drops the document's entries; their textures go back to never requested, so that a document
    // that uses them again queues them anew.
    void RemoveDocument(const QTE_Document* document);
    size_t Size() const;

private:
    mutable std::mutex m_lock;
    std::vector<texture_que_s> m_entries;
};
