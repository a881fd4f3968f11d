#pragma once

#include "brgui/BrGuiHost.h"

#include <string>

// A host table for toolkit tests, handed to the toolkit by UseTestHost: it prints through QTE_Printf
// (so into conlog.txt of the test's program folder), answers TEST_HOST_TIME as its time and
// g_TestCursor as the cursor, binds textures in the current GL context and reads files through the
// file system. It makes no textures: the image block it is handed is kept in g_TestImageBlock.
constexpr float TEST_HOST_TIME = 2.5f;
extern brgui_point_s g_TestCursor;
extern std::string g_TestImageBlock;

void UseTestHost();
