#pragma once

#include <bitset>

// The keyboard's live state as the X server holds it, by X key code (the native scan code of Qt's key
// events on X11). False when the application runs on no X server or the server did not answer.
bool QTE_ReadServerKeyboard(std::bitset<256>& down);
