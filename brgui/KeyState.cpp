/*
 * Records each key's up or down state in a byte table that starts all zero (every key up); the
 * hooks write it and panels read it for modifier keys.
 */
#include "brgui/KeyState.h"

#include "brgui/BrGuiFatal.h"

namespace
{
uint8_t g_keyStates[256];

bool IsKey(int32_t key)
{
    return key >= 0 && key <= 255;
}
} // namespace

void UIKL_KeyDown(int32_t key)
{
    if (!IsKey(key))
        BrGuiFatal("UIKL_KeyDown(): invalid key num!");
    g_keyStates[key] = 1;
}

void UIKL_KeyUp(int32_t key)
{
    if (!IsKey(key))
        BrGuiFatal("UIKL_KeyUp(): invalid key num!");
    g_keyStates[key] = 0;
}

uint8_t UIKL_IsKeyDown(int32_t key)
{
    // Out of range reads as up instead of ending the program.
    return IsKey(key) ? g_keyStates[key] : 0;
}
