/*
 * Keeps the document's recently used textures in a linked list, newest at the head, and draws them
 * as thumbnails in the one installed history panel. Add pushes or reorders entries. Render lays
 * the thumbnails out in rows and sets each texture's hovered flag from the cursor. PickHovered and
 * HandleKey turn a hovered thumbnail or a history key into the document's current texture.
 * PickHovered reads the flags the last Render left, so a pick only reflects what was last drawn.
 */
#include "document/TextureHistoryManager.h"

#include "core/DocTexture.h"
#include "document/Document.h"

#include <GL/gl.h>

#include <utility>

namespace
{
// The panel every history manager draws into and reads the cursor from; null until
// QTE_SetTextureHistoryPanel gives one.
QTE_TextureHistoryPanel* g_pPanel = nullptr;

// Commands 1000 to 1009 of the set are the places 0 to 9.
constexpr int FIRST_COMMAND = 1000;

// Draws a 2-pixel frame in the caller's colour with texturing off. It then restores white,
// texturing and 1-pixel lines so the next thumbnail is drawn untinted.
void Outline(float x, float y, float w, float h)
{
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
}
} // namespace

void QTE_SetTextureHistoryPanel(QTE_TextureHistoryPanel* panel)
{
    g_pPanel = panel;
}

QTE_TextureHistoryManager::QTE_TextureHistoryManager(QTE_Document* document)
    : m_pDocument(document), m_Executor("DocCommands.TextureHistory")
{
}

// Only the nodes are deleted; the textures they point at are left alone.
QTE_TextureHistoryManager::~QTE_TextureHistoryManager()
{
    while (head)
    {
        Node* next = head->next;
        delete head;
        head = next;
    }
}

// Compares pointers only and counts places from the head, so the newest texture is 0.
int QTE_TextureHistoryManager::IndexOf(const QTE_DocTexture* texture) const
{
    int position = 0;
    for (const Node* node = head; node; node = node->next, ++position)
    {
        if (node->texture == texture)
            return position;
    }
    return -1;
}

// Steps forward once per place; with three nodes, NodeAt(2) is the last and NodeAt(3) is null.
QTE_TextureHistoryManager::Node* QTE_TextureHistoryManager::NodeAt(int position) const
{
    if (position < 0)
        return nullptr;
    Node* node = head;
    for (; node && position > 0; --position)
        node = node->next;
    return node;
}

// The two places exchange their textures, which leaves the list as relinking the nodes would.
void QTE_TextureHistoryManager::SwapNodes(int a, int b)
{
    Node* first = NodeAt(a);
    Node* second = NodeAt(b);
    if (first && second)
        std::swap(first->texture, second->texture);
}

// A listed texture trades places with the front one, so the middle keeps its order: with A, B, C,
// adding C gives C, B, A. A new texture becomes the head and back-links the old head.
void QTE_TextureHistoryManager::Add(QTE_DocTexture* texture)
{
    const int position = IndexOf(texture);
    if (position >= 0)
    {
        SwapNodes(0, position);
        return;
    }
    head = new Node{texture, nullptr, head};
    if (head->next)
        head->next->prev = head;
}

void QTE_TextureHistoryManager::Render()
{
    if (!g_pPanel)
        return;
    int width = 0;
    int height = 0;
    g_pPanel->ClientSize(width, height);
    int cursorX = 0;
    int cursorY = 0;
    g_pPanel->CursorPos(cursorX, cursorY);
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);
    // Thumbnails are 50 pixels square in a panel taller than 54, else 4 less than the height so
    // one row still fits; H = 40 gives 36.
    const float s = H > 54.0f ? 50.0f : H - 4.0f;
    const auto cx = static_cast<float>(cursorX);
    const auto cy = static_cast<float>(cursorY);
    float x = 4.0f;
    float y = 2.0f;
    // A texture that no longer fits the panel is under no cursor either.
    for (Node* node = head; node; node = node->next)
        node->texture->hovered = false;
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Margins are 4 left and 2 top, with 6 pixels between thumbnails and 4 between rows. With W =
    // 200 and s = 50, x runs 4, 60, 116, then 172 + 50 > 200 starts a new row. The first thumbnail
    // that would cross the bottom ends the drawing, leaving the rest unhovered.
    for (Node* node = head; node; node = node->next)
    {
        if (s + x > W)
        {
            y += s + 4.0f;
            x = 4.0f;
        }
        if (y + s > H)
            break;
        // The comparisons are strict, so a cursor exactly on a thumbnail's edge hovers nothing.
        node->texture->hovered = cx > x && cx < x + s && cy > y && cy < y + s;
        DrawThumb(node->texture, x, y, s, s);
        x += s + 6.0f;
    }
}

// The texture's t coordinate runs from 0 at the top edge to -1 at the bottom. The green hover
// frame is drawn first and the red current-texture frame over it, so a hovered current texture
// shows red.
void QTE_TextureHistoryManager::DrawThumb(const QTE_DocTexture* texture, float x, float y, float width,
                                          float height) const
{
    texture->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + width, y);
    glTexCoord2f(1.0f, -1.0f);
    glVertex2f(x + width, y + height);
    glTexCoord2f(0.0f, -1.0f);
    glVertex2f(x, y + height);
    glEnd();
    if (texture->hovered)
    {
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        Outline(x, y, width, height);
    }
    if (texture == m_pDocument->m_pCurrentTexture)
    {
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        Outline(x, y, width, height);
    }
}

// Drains every command the key fired. Each id minus 1000 is a place: 1003 selects the fourth
// texture, and a place past the end of the list does nothing.
void QTE_TextureHistoryManager::HandleKey(int virtualKey)
{
    m_Executor.KeyDown(static_cast<uint8_t>(virtualKey));
    for (int id = m_Executor.PollPress(); id != -1; id = m_Executor.PollPress())
    {
        if (Node* node = NodeAt(id - FIRST_COMMAND))
            m_pDocument->m_pCurrentTexture = node->texture;
    }
    m_Executor.ResetFired();
}

void QTE_TextureHistoryManager::PickHovered()
{
    // The marks are those of the last drawing: a panel that is not shown now has nothing under the cursor.
    int width = 0;
    int height = 0;
    if (g_pPanel)
        g_pPanel->ClientSize(width, height);
    // A hidden panel reports 0 x 0, so stale hovered flags from an earlier drawing cannot pick
    // anything.
    if (width <= 0 || height <= 0)
        return;
    // Scans in list order, so the newest hovered texture wins.
    for (Node* node = head; node; node = node->next)
    {
        if (node->texture->hovered)
        {
            m_pDocument->m_pCurrentTexture = node->texture;
            return;
        }
    }
}
