#pragma once

#include <cstdint>
#include <functional>

// One item of the main menu as the hotkey tree sees it; the main window's menus implement it.
// ShortCut values use the framework's encoding: low byte the virtual-key code, 0x2000 Shift,
// 0x4000 Ctrl, 0x8000 Alt; 0 is no shortcut.
class QTE_MenuNode
{
public:
    virtual ~QTE_MenuNode() = default;

    // The item's component name; null or empty when it has none.
    virtual const char* Name() const = 0;
    // The display text; "-" for a separator; null when absent.
    virtual const char* Caption() const = 0;
    virtual uint16_t ShortCut() const = 0;
    virtual void SetShortCut(uint16_t shortCut) = 0;

    // Sub-items in menu order.
    virtual int ChildCount() const = 0;
    virtual QTE_MenuNode* Child(int index) = 0;

    // Menus the editor builds at run time (the create menu, the entity menu) change through these.
    virtual void SetCaption(const char* caption) = 0;
    // Deletes every sub-item.
    virtual void ClearChildren() = 0;
    // Appends a sub-item with that caption; a click runs onClick (none when empty). The item belongs
    // to this one.
    virtual QTE_MenuNode* AddChild(const char* caption, std::function<void()> onClick) = 0;
    // Moves the sub-item at from to position to, the others keeping their order.
    virtual void MoveChild(int from, int to) = 0;
};

constexpr uint16_t SHORTCUT_SHIFT = 0x2000;
constexpr uint16_t SHORTCUT_CTRL = 0x4000;
constexpr uint16_t SHORTCUT_ALT = 0x8000;
