#pragma once

#include <cstdint>

class QKeyEvent;

// Qt key events in Windows virtual-key codes, the codes hotkeys and the key-state table keep.

// The virtual-key code of a Qt key (Qt::Key). keypad tells a key of the numeric pad (Qt's
// KeypadModifier). nativeScanCode is the X11 key code of the event, 0 when unknown: it tells left
// Shift, Ctrl and Alt (160, 162, 164) from right ones (161, 163, 165), and gives keys of the main block
// that Qt reports as characters of another alphabet (Cyrillic letters) their Latin layout's code, as a
// Cyrillic layout does. 0 for a key without a code.
uint8_t QTE_VirtualKeyFromQt(int qtKey, bool keypad, uint32_t nativeScanCode);

// The virtual-key code of a key event.
uint8_t QTE_VirtualKeyOfEvent(const QKeyEvent& event);

// The Qt key of a virtual-key code (the first key the table gives it), for menu shortcuts; 0 when the
// code has no key.
int QTE_QtKeyFromVirtualKey(uint8_t code);
