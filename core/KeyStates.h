#pragma once

#include <cstdint>

// The keyboard as the application last saw it: one entry per Windows virtual-key code, fed by the
// windowing layer's key events and emptied when the application loses focus. Hotkey matching reads
// this in place of the system's live key state.

// Code 0 names no key and never reads as down. A left or right Shift, Ctrl or Alt (160 to 165) also
// sets its generic code (16, 17, 18), which stays down while either side is down.
void QTE_SetKeyDown(uint8_t code, bool down);
bool QTE_IsKeyDown(uint8_t code);
// Every key up.
void QTE_ClearKeyStates();
// The generic code (16, 17, 18) of a left or right Shift, Ctrl or Alt; 0 for any other key.
uint8_t QTE_GenericModifier(uint8_t code);

constexpr uint8_t VK_SHIFT = 16;
constexpr uint8_t VK_CONTROL = 17;
constexpr uint8_t VK_MENU = 18;
constexpr uint8_t VK_LSHIFT = 160;
constexpr uint8_t VK_RSHIFT = 161;
constexpr uint8_t VK_LCONTROL = 162;
constexpr uint8_t VK_RCONTROL = 163;
constexpr uint8_t VK_LMENU = 164;
constexpr uint8_t VK_RMENU = 165;
