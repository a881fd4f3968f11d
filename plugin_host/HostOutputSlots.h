#pragma once

#include <cstdint>

// The slots that print, draw text and report progress for plug-ins.

// pApi_Print and reHost_Print: QTE_Printf of the formatted text.
void QTE_pApi_Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// reHost_DrawText: BrGuiPrintf, formatted 2D text in the user-interface font at (x, y).
void QTE_pApi_DrawText(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Progress through the document loader thread's relay, from any thread; nothing while there is none.
// The caption is not copied: it must stay valid until the progress ends.
void QTE_pApi_ProgressBegin(const char* caption, int32_t total);
void QTE_pApi_ProgressStep(int32_t n);
void QTE_pApi_ProgressEnd();
