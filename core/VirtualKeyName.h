#pragma once

#include <cstdint>

// The display name of a Windows virtual-key code, as hotkey chords and the key_names command show it.
// Names that are computed (function keys, numeric-pad digits, single characters) live in one static
// buffer that the next call overwrites; GUI thread only.
const char* VirtualKeyName(uint32_t code);
