#pragma once

#include "core/HotkeyExecutor.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// Builds the default hotkey tree with every key up, and frees it afterwards.
class HotkeyTreeScope
{
public:
    HotkeyTreeScope();
    ~HotkeyTreeScope();
    HotkeyTreeScope(const HotkeyTreeScope&) = delete;
    HotkeyTreeScope& operator=(const HotkeyTreeScope&) = delete;
};

// The callers' cycle around an executor, with the application's key-state table as the keyboard.

// Puts the key down (again, for a repeat) and returns the ids PollPress reports before ResetFired.
std::vector<int> PressKey(QTE_HotkeyExecutor& executor, uint8_t code);
// Lets the key go and returns the ids PollRelease reports.
std::vector<int> ReleaseKey(QTE_HotkeyExecutor& executor, uint8_t code);
// Presses the keys in order and returns the ids reported by the last press.
std::vector<int> PressChord(QTE_HotkeyExecutor& executor, std::initializer_list<uint8_t> codes);
