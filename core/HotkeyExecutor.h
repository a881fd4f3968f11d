#pragma once

#include <cstdint>

class QTE_ObjectHotkeyManager;
struct qteHotkeyDescriptor_s;

// True when every code of the command's chord is down (core/KeyStates.h) and no other key with a
// code from 8 to 30 (Backspace, Tab, Enter, the modifiers, Pause, Caps Lock, Escape...) is down, so
// the chord Z does not match while Ctrl is held. An empty chord is never held.
bool QTE_IsHotkeyChordHeld(const qteHotkeyDescriptor_s* command);

// Watches the keyboard for the commands of one set and turns held chords into command ids. On a key
// press: KeyDown, then PollPress until -1, acting on each id, then ResetFired. On a key release:
// KeyUp, then PollRelease until -1. Must not be polled once the hotkey tree has been freed.
class QTE_HotkeyExecutor
{
public:
    // Binds to the first set of that dotted name; with no such set every poll answers -1.
    explicit QTE_HotkeyExecutor(const char* setName);

    void KeyDown(uint8_t code);
    void KeyUp(uint8_t code);
    // The id of the first command, in the set's order, not yet reported whose chord is held; -1 when
    // there is none.
    int PollPress();
    // The id of the first reported command whose chord is no longer held; -1 when there is none.
    int PollRelease();
    // Commands that are not held commands may be reported again at the next key press.
    void ResetFired();

    const QTE_ObjectHotkeyManager* Set() const { return m_pSet; }

private:
    uint8_t m_KeyTable[256] = {};
    // One per command of the set, by its position in the group's children.
    uint8_t m_Fired[256] = {};
    QTE_ObjectHotkeyManager* m_pSet = nullptr;
};
