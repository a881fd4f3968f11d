#pragma once

#include "core/HotkeyExecutor.h"

class QTE_Document;
class QTE_DocTexture;

// The main window's texture-history panel as the history sees it: its client size and the cursor over
// it. The editor fills it at start-up; without one the history has nowhere to draw.
class QTE_TextureHistoryPanel
{
public:
    virtual ~QTE_TextureHistoryPanel() = default;
    // 0 x 0 while the panel is not shown.
    virtual void ClientSize(int& width, int& height) const = 0;
    // The cursor in the panel's client pixels (it may lie outside the panel).
    virtual void CursorPos(int& x, int& y) const = 0;
};

// Null: no panel.
void QTE_SetTextureHistoryPanel(QTE_TextureHistoryPanel* panel);

// The document's strip of recently used textures, newest first, drawn as thumbnails in the history
// panel; a click on a thumbnail or a history key (1 to 0) makes that texture current again.
class QTE_TextureHistoryManager
{
public:
    explicit QTE_TextureHistoryManager(QTE_Document* document);
    virtual ~QTE_TextureHistoryManager();
    QTE_TextureHistoryManager(const QTE_TextureHistoryManager&) = delete;
    QTE_TextureHistoryManager& operator=(const QTE_TextureHistoryManager&) = delete;

    // Puts the texture at the front; a texture already listed swaps places with the front entry.
    virtual void Add(QTE_DocTexture* texture);
    // Draws the thumbnails; the panel's context is current with pixels from its top-left corner.
    virtual void Render();
    // A history key makes the texture at its place current.
    virtual void HandleKey(int virtualKey);
    // The first thumbnail the last drawing found under the cursor becomes current, while the panel is
    // shown.
    virtual void PickHovered();

    // The place of the texture, -1 when it is not listed.
    int IndexOf(const QTE_DocTexture* texture) const;
    struct Node
    {
        QTE_DocTexture* texture;
        Node* prev;
        Node* next;
    };
    // Null past the end.
    Node* NodeAt(int position) const;

    QTE_Document* m_pDocument;
    Node* head = nullptr;

private:
    void SwapNodes(int a, int b);
    void DrawThumb(const QTE_DocTexture* texture, float x, float y, float width, float height) const;

    QTE_HotkeyExecutor m_Executor;
};
