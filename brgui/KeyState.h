#pragma once

#include <cstdint>

// The toolkit's key-state table: one byte for each virtual-key code 0 to 255.

// A key outside 0..255 ends the program through BrGuiFatal.
void UIKL_KeyDown(int32_t key);
void UIKL_KeyUp(int32_t key);
// 1 while the key is down; 0 for a key outside 0..255.
uint8_t UIKL_IsKeyDown(int32_t key);
