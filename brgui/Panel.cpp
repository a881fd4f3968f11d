/*
 * Implements the panel tree and the hooks a host window drives it with. Each draw hook first
 * dispatches the cursor as a hover, then renders the tree. Mouse presses travel down from the root
 * to the topmost enabled, visible panel under them; keys are recorded in the key table and then go
 * down the tree. Two file-level pointers are shared: the root, set by BrGUI and cleared by the
 * root's destructor, and the active panel, set by a hit or hover and cleared on release or when
 * that panel is destroyed.
 */
#include "brgui/Panel.h"

#include "brgui/BrGuiHost.h"
#include "brgui/KeyState.h"
#include "brgui/UISkin.h"
#include "core/KeyStates.h"
#include "engine/GLEntryPoints.h"

#include <algorithm>
#include <cstring>

namespace
{
// A press this far away misses every panel, so that each is told of a press outside.
constexpr int32_t FAR_AWAY = 100000;

// Set by BrGUI and cleared only by the root's destructor, which lets the next BrGUI call build a
// new tree.
CPanel* g_root = nullptr;
// The last panel pressed or hovered; cleared when the mouse is released.
CPanel* g_activePanel = nullptr;
} // namespace

CPanel::CPanel(int32_t x, int32_t y, int32_t width, int32_t height) : m_Rect{x, y, width, height}
{
    Reset();
}

CPanel::~CPanel()
{
    // Cleared so a later release reaches no destroyed panel. Children, destroyed after this body,
    // clear it the same way.
    if (g_activePanel == this)
        g_activePanel = nullptr;
    if (g_root == this)
    {
        g_root = nullptr;
        // Skins live as long as the root and go when the tree goes.
        BrGuiDeleteSkins();
    }
}

void CPanel::Reset()
{
    m_Style = 0;
    m_fHoverTime = 0.0f;
    // Children are owned, so clearing destroys them.
    m_Children.clear();
    m_bEnabled = true;
    m_bVisible = true;
    m_EventHandlers = {};
    m_nEventHandlers = 0;
    // Slot 0 sees each event first and takes every mouse-down event, so handlers added later get
    // only other events, such as key-down. Fifteen slots remain.
    AddEventHandler(DefaultEventHandler);
}

void CPanel::AddEventHandler(BrGuiEventHandler handler)
{
    if (m_nEventHandlers >= BRGUI_MAX_EVENT_HANDLERS)
        return;
    m_EventHandlers[m_nEventHandlers++] = handler;
}

bool CPanel::FireEvent(int32_t event, int32_t a, int32_t b, int32_t c, int32_t d)
{
    for (int32_t i = 0; i < m_nEventHandlers; ++i)
    {
        if (m_EventHandlers[i](this, event, a, b, c, d))
            return true;
    }
    return false;
}

bool CPanel::DefaultEventHandler(CPanel* owner, int32_t event, int32_t, int32_t, int32_t, int32_t)
{
    if (event != BRGUI_EVENT_MOUSE_DOWN)
        return false;
    g_activePanel = owner;
    owner->OnMouseDown();
    return true;
}

CPanel* CPanel::AddChild(std::unique_ptr<CPanel> child)
{
    // Each child is its own allocation, so the returned pointer stays valid as the vector grows,
    // until the parent drops the child.
    child->m_pParent = this;
    m_Children.push_back(std::move(child));
    return m_Children.back().get();
}

bool CPanel::OnKeyDown(int32_t key)
{
    // The hook writes the key table before dispatch, so pressing Shift itself reports modifier 1.
    // Shift with Ctrl gives 3.
    int32_t modifiers = 0;
    if (UIKL_IsKeyDown(VK_SHIFT))
        modifiers |= 1;
    if (UIKL_IsKeyDown(VK_CONTROL))
        modifiers |= 2;
    if (UIKL_IsKeyDown(VK_MENU))
        modifiers |= 4;
    return FireEvent(BRGUI_EVENT_KEY_DOWN, key, modifiers, 0, 0);
}

bool CPanel::OnKeyUp(int32_t)
{
    return false;
}

void CPanel::DrawSelf()
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Binds 0 when there is no background; the quad is drawn only over a real texture.
    BrGuiHost().BindTexture(m_iBackground);
    if (m_iBackground != 0)
        BrGuiDrawTexturedQuad(m_Rect);
    BrGuiHost().BindTexture(0);
    glDisable(GL_BLEND);
}

void CPanel::GetColors(uint8_t* c0, uint8_t* c1, uint8_t* c2, uint8_t* c3, uint8_t* c4, uint8_t* c5)
{
    static constexpr uint8_t GREY[4] = {45, 45, 45, 0};
    for (uint8_t* colour : {c0, c1, c2, c3, c4, c5})
        memcpy(colour, GREY, sizeof(GREY));
}

void CPanel::Render()
{
    // A hidden panel hides its whole subtree.
    if (!m_bVisible)
        return;
    if (m_pParent)
    {
        glPushMatrix();
        // Pushes nest through the recursion, so offsets add up. A panel at (2, 2) under a child at
        // (5, 5) of a root at (10, 10) draws at (17, 17).
        glTranslatef(float(m_pParent->m_Rect.x), float(m_pParent->m_Rect.y), 0.0f);
    }
    DrawSelf();
    for (const auto& child : m_Children)
        child->Render();
    if (m_pParent)
        glPopMatrix();
}

bool CPanel::DispatchMouseDown(int32_t x, int32_t y, int32_t button)
{
    // A disabled or hidden panel answers for its whole subtree, which hears neither the press nor
    // a press outside.
    if (!m_bEnabled || !m_bVisible)
        return false;
    // Last child first, so the one drawn on top gets the press first. Once one takes it, earlier
    // siblings are not visited.
    for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child)
    {
        // Coordinates move into this panel's origin: a press at (20, 20) on a root at (10, 10)
        // reaches its children as (10, 10).
        if ((*child)->DispatchMouseDown(x - m_Rect.x, y - m_Rect.y, button))
            return true;
    }
    if (!BrGuiHitTest(m_Rect, x, y))
    {
        OnMouseDownOutside();
        return false;
    }
    // Calls OnMouseDown directly; the event handlers are not fired from here.
    OnMouseDown();
    g_activePanel = this;
    return true;
}

bool CPanel::DispatchMouseMove(int32_t x, int32_t y)
{
    if (!m_bEnabled || !m_bVisible)
        return false;
    for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child)
    {
        if ((*child)->DispatchMouseMove(x - m_Rect.x, y - m_Rect.y))
            return true;
    }
    // A no-hover panel still passes the move to its children, but itself neither enters nor
    // leaves.
    if (m_Style & BRGUI_STYLE_NO_HOVER)
        return false;
    if (!BrGuiHitTest(m_Rect, x, y))
    {
        OnMouseLeave();
        return false;
    }
    // Runs on every frame the cursor stays inside and restarts the hover time each time.
    // OnMouseLeave likewise runs on each frame the cursor is outside.
    OnMouseEnter();
    m_fHoverTime = BrGuiHost().GetTime();
    g_activePanel = this;
    return true;
}

CPanel* BrGUI(int32_t x, int32_t y, int32_t width, int32_t height, int32_t backgroundTexture)
{
    if (g_root)
        return g_root;
    g_root = new CPanel(x, y, width, height);
    g_root->m_iBackground = backgroundTexture;
    BrGuiHost().Printf("BrGUI(): создан вьюпорт размером %d %d  в позиции %d %d", width, height, x, y);
    return g_root;
}

bool BrGuiDispatchKeyDown(CPanel* panel, int32_t key)
{
    // Only enabled is checked, so a hidden panel still receives keys.
    if (!panel->m_bEnabled)
        return false;
    // First child first, the reverse of the mouse order.
    for (const auto& child : panel->m_Children)
    {
        if (BrGuiDispatchKeyDown(child.get(), key))
            return true;
    }
    return panel->OnKeyDown(key);
}

void BrGuiDispatchKeyUp(CPanel* panel, int32_t key)
{
    if (!panel->m_bEnabled)
        return;
    for (const auto& child : panel->m_Children)
        BrGuiDispatchKeyUp(child.get(), key);
    // The result is ignored, so every enabled panel reached hears the release.
    panel->OnKeyUp(key);
}

void BrGuiHook_Draw()
{
    glDisable(GL_BLEND);
    brgui_point_s cursor{};
    BrGuiHost().GetCursorPos(&cursor);
    if (!g_root)
        return;
    // Hover runs before drawing, so this frame's drawing sees this frame's hover.
    g_root->DispatchMouseMove(cursor.x, cursor.y);
    g_root->Render();
}

void BrGuiHook_MouseDown(int32_t x, int32_t y, int32_t button)
{
    if (g_root)
        g_root->DispatchMouseDown(x, y, button);
}

void BrGuiHook_MouseUp()
{
    // The active panel hears the release first, then the far press goes out, then the pointer is
    // cleared.
    if (g_activePanel)
        g_activePanel->OnMouseUp();
    if (g_root)
        g_root->DispatchMouseDown(FAR_AWAY, FAR_AWAY, 0);
    g_activePanel = nullptr;
}

void BrGuiHook_KeyDown(int32_t key)
{
    // Recorded before dispatch so panels see the key itself in the table. A key outside 0..255
    // ends the program before any panel hears it.
    UIKL_KeyDown(key);
    if (g_root)
        BrGuiDispatchKeyDown(g_root, key);
}

void BrGuiHook_KeyUp(int32_t key)
{
    UIKL_KeyUp(key);
    if (g_root)
        BrGuiDispatchKeyUp(g_root, key);
}
