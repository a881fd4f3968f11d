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
