/*
 * Passes cursor calls to the one service set at start-up; with none set, each call does nothing or
 * answers zero or null.
 */
#include "core/Cursor.h"

namespace
{
QTE_CursorService* g_cursorService = nullptr;
}

void QTE_SetCursorService(QTE_CursorService* service)
{
    g_cursorService = service;
}

void QTE_ShowCursor(bool show)
{
    if (!g_cursorService)
        return;
    const int target = show ? 1 : -1;
    // One call tells where the counter stands; then step toward the target.
    int counter = g_cursorService->ShowCursor(show);
    while (counter < target)
        counter = g_cursorService->ShowCursor(true);
    while (counter > target)
        counter = g_cursorService->ShowCursor(false);
}

void QTE_GetCursorPos(int& x, int& y)
{
    x = y = 0;
    if (g_cursorService)
        g_cursorService->GetPos(x, y);
}

void QTE_SetCursorPos(int x, int y)
{
    if (g_cursorService)
        g_cursorService->SetPos(x, y);
}

const void* QTE_WidgetUnderCursor()
{
    return g_cursorService ? g_cursorService->WidgetUnderCursor() : nullptr;
}
