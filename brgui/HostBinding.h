#pragma once

#include <cstdarg>
#include <cstdint>

class CUIXFont;
struct qe_gl_context_descriptor_s;

// The editor's binding of the toolkit: host callbacks on the virtual file system, the image library and
// OpenGL; the root panel; the four fonts; the overlay text printer.

// The UI font (the text printer's and the root panel's), from "GLFont.xft".
extern CUIXFont* g_BrGuiFont;
// From "arial30.xft" and "arial30_bold.xft".
extern CUIXFont* g_BrGuiFontLarge;
extern CUIXFont* g_BrGuiFontLargeBold;
// From "credits/Gothic.xft"; null unless credits.pak is present.
extern CUIXFont* g_BrGuiCreditsFont;
// The window the toolkit draws into, read for the cursor and the scissor box; the editor assigns none.
extern qe_gl_context_descriptor_s* g_BrGuiWindow;

// Once, with a GL context current and the file system and the image library up: hands the host table
// to the toolkit, creates the root panel (0, 0, 100, 100) and the fonts.
void BrGuiInit();
// Frees the fonts (giving their files back) and the root panel; nothing when BrGuiInit has not run.
void BrGuiShutdown();
// Formats once into one shared buffer and prints the result with the UI font, so a '%' in the result is
// drawn as it is. Nothing before BrGuiInit.
void BrGuiPrintf(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The same with the arguments already taken, for callers that are variadic themselves.
void BrGuiVPrintf(int32_t x, int32_t y, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
