/*
 * Gathers, as plain integers, what a preview shows. These are the document's address, the history
 * size and the cursor, then for each texture its address and its image's address. Two reads give
 * equal items only when all of these match. animated is set when some texture has no image.
 */
#include "ui/PreviewContent.h"

#include "core/DocTexture.h"
#include "core/TextureImageAccess.h"
#include "document/Document.h"
#include "document/TextureHistoryManager.h"

namespace
{
void AddTexture(QTE_PreviewContent& content, const QTE_DocTexture* texture)
{
    // A null texture still adds a 0, so a missing current texture keeps its place and shifts
    // nothing after it.
    content.items.push_back(reinterpret_cast<uintptr_t>(texture));
    if (!texture)
        return;
    const PictavoImage* image = QTE_TextureImage(texture->Picture());
    content.items.push_back(reinterpret_cast<uintptr_t>(image));
    // A texture whose image is not there yet marks the content animated.
    content.animated |= image == nullptr;
}
} // namespace

QTE_PreviewContent QTE_ReadPreviewContent(const QTE_Document* document, int historyWidth, int historyHeight,
                                          int cursorX, int cursorY)
{
    QTE_PreviewContent content;
    // Any cursor outside the area becomes -1 on both axes, so every outside position gives the
    // same values.
    const bool cursorOver = cursorX >= 0 && cursorY >= 0 && cursorX < historyWidth && cursorY < historyHeight;
    content.items = {reinterpret_cast<uintptr_t>(document), static_cast<uintptr_t>(historyWidth),
                     static_cast<uintptr_t>(historyHeight), static_cast<uintptr_t>(cursorOver ? cursorX : -1),
                     static_cast<uintptr_t>(cursorOver ? cursorY : -1)};
    if (!document)
        return content;
    AddTexture(content, document->m_pCurrentTexture);
    if (document->m_pTextureHistory)
    {
        // The history is walked from head along next, oldest or newest as the list keeps it, each
        // node adding its texture.
        for (const QTE_TextureHistoryManager::Node* node = document->m_pTextureHistory->head; node;
             node = node->next)
            AddTexture(content, node->texture);
    }
    return content;
}
