#pragma once

#include <vector>

class QTE_Document;
class QTE_DocTexture;

// The document's strip of recently used textures, newest first.
class QTE_TextureHistoryManager
{
public:
    explicit QTE_TextureHistoryManager(QTE_Document* document) : m_pDocument(document) {}
    virtual ~QTE_TextureHistoryManager() = default;

    // Puts the texture at the front; a texture already listed swaps places with the front entry.
    virtual void Add(QTE_DocTexture* texture);
    // Draws the thumbnails into the main window's history panel: the user interface's strip does;
    // without one there is no panel to draw into.
    virtual void Render() {}
    // A press of a history key makes that entry current, and a mouse press the hovered thumbnail: both
    // belong to the user interface's strip; without one no key is bound and nothing is hovered.
    virtual void HandleKey(int /*virtualKey*/) {}
    virtual void PickHovered() {}

    QTE_Document* m_pDocument;
    std::vector<QTE_DocTexture*> m_Textures;
};
