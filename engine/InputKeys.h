#pragma once

#include <cstdint>

// Key-state entries: Windows virtual-key codes 0 to 255, then the left and the right mouse button.
constexpr int QE_INPUT_KEY_COUNT = 258;
constexpr int QE_INPUT_MOUSE_LEFT = 256;
constexpr int QE_INPUT_MOUSE_RIGHT = 257;

struct qe_input_key_s
{
    uint8_t pressed;
    void (*callback)(int down); // 1 on press, 0 on release; optional
};

extern qe_input_key_s qe_input_keys[QE_INPUT_KEY_COUNT];

// Set or clear the entry's pressed flag and call its callback with 1 or 0; a key outside the table is
// ignored.
void qe_input_key_down(int key);
void qe_input_key_up(int key);
