#include "core/KeyStates.h"

#include <cstring>

namespace
{
bool g_KeyDown[256];

} // namespace

// The generic code of a sided modifier, or 0 for any other key.
uint8_t QTE_GenericModifier(uint8_t code)
{
    switch (code)
    {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return 0;
    }
}

void QTE_SetKeyDown(uint8_t code, bool down)
{
    if (code == 0)
        return;
    g_KeyDown[code] = down;
    if (uint8_t generic = QTE_GenericModifier(code))
    {
        // The pair of sided codes is consecutive: left is even.
        uint8_t left = code & ~1u;
        g_KeyDown[generic] = g_KeyDown[left] || g_KeyDown[left + 1];
    }
}

bool QTE_IsKeyDown(uint8_t code)
{
    return g_KeyDown[code];
}

void QTE_ClearKeyStates()
{
    memset(g_KeyDown, 0, sizeof(g_KeyDown));
}
