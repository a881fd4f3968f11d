#pragma once

#include <cstdint>

// The key codes the tools read from a key event (the virtual-key codes of Enter and Escape).
constexpr uint8_t KEY_ENTER = 13;
constexpr uint8_t KEY_ESCAPE = 27;
