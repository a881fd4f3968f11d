#pragma once

#include "brgui/BrGuiDraw.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPanel;
class CUIXFont;

// An event handler of a panel: given the owning panel, an event code and four integers; true when it
// consumed the event.
using BrGuiEventHandler = bool (*)(CPanel* owner, int32_t event, int32_t a, int32_t b, int32_t c, int32_t d);

constexpr int32_t BRGUI_MAX_EVENT_HANDLERS = 16;
// Event codes handed to the handlers.
constexpr int32_t BRGUI_EVENT_MOUSE_DOWN = 1;
constexpr int32_t BRGUI_EVENT_KEY_DOWN = 3;
// Style flag: the hover dispatch passes the panel by.
constexpr uint8_t BRGUI_STYLE_NO_HOVER = 4;

// A rectangle of the toolkit's panel tree. Children are drawn and offered keys first to last and
// offered the mouse last to first; a panel owns its children.
class CPanel
{
public:
    CPanel(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual ~CPanel();
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;

    // Style 0, hover time 0, no children, enabled and visible, only the default event handler.
    void Reset();
    // Appended unless the panel already has BRGUI_MAX_EVENT_HANDLERS; then ignored.
    void AddEventHandler(BrGuiEventHandler handler);
    // The handlers in order; true at the first that consumes the event.
    bool FireEvent(int32_t event, int32_t a, int32_t b, int32_t c, int32_t d);
    // Event 1 makes the owner the active panel and runs its OnMouseDown; consumes only that event.
    static bool DefaultEventHandler(CPanel* owner, int32_t event, int32_t a, int32_t b, int32_t c, int32_t d);
    // Makes the panel the last child of this one and its parent this one.
    CPanel* AddChild(std::unique_ptr<CPanel> child);

    virtual int32_t GetType() { return 0; }
    virtual void OnMouseDown() {}
    virtual void OnMouseDownOutside() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    // Fires the key-down event with the modifier mask (1 Shift, 2 Ctrl, 4 Alt).
    virtual bool OnKeyDown(int32_t key);
    virtual bool OnKeyUp(int32_t key);
    virtual void DrawSelf();
    virtual const char* GetName() { return "NULL"; }
    // Six RGBA colours, each (45, 45, 45, 0).
    virtual void GetColors(uint8_t* c0, uint8_t* c1, uint8_t* c2, uint8_t* c3, uint8_t* c4, uint8_t* c5);
    virtual void Render();
    // True when this panel or one below took the press; (x, y) in the parent's coordinates.
    virtual bool DispatchMouseDown(int32_t x, int32_t y, int32_t button);
    virtual bool DispatchMouseMove(int32_t x, int32_t y);

    int32_t m_iBackground = 0; // GL texture drawn over the rectangle; 0 for none
    brgui_rect_s m_Rect;       // relative to the parent's origin
    std::string m_Text;
    std::string m_Text2;
    std::vector<std::unique_ptr<CPanel>> m_Children;
    CPanel* m_pParent = nullptr;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    uint8_t m_Style = 0;
    float m_fHoverTime = 0.0f;
    CUIXFont* m_pFont = nullptr;

private:
    std::array<BrGuiEventHandler, BRGUI_MAX_EVENT_HANDLERS> m_EventHandlers{};
    int32_t m_nEventHandlers = 0;
};

// The root panel, created on the first call (with a message through the host); later calls return it
// unchanged. Deleting the root destroys the tree, and a later call creates a new one.
CPanel* BrGUI(int32_t x, int32_t y, int32_t width, int32_t height, int32_t backgroundTexture);

// Key dispatch over a subtree, children before their parent: key-down stops at the first panel that
// takes the key; key-up reaches every enabled panel.
bool BrGuiDispatchKeyDown(CPanel* panel, int32_t key);
void BrGuiDispatchKeyUp(CPanel* panel, int32_t key);

// The hooks a host window drives the toolkit with; all work on the root panel.
void BrGuiHook_Draw();
void BrGuiHook_MouseDown(int32_t x, int32_t y, int32_t button);
void BrGuiHook_MouseUp();
void BrGuiHook_KeyDown(int32_t key);
void BrGuiHook_KeyUp(int32_t key);
