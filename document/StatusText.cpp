/*
 * Holds the status bar service and one static buffer; each call formats into the buffer, then
 * hands it to the panel.
 */
#include "document/StatusText.h"

#include <cstdarg>
#include <cstdio>

namespace
{
QTE_StatusBarService* g_pStatusBar = nullptr;
char g_szStatusText[1024];
} // namespace

void QTE_SetStatusBarService(QTE_StatusBarService* service)
{
    g_pStatusBar = service;
}

void QTE_SetStatusText(int panel, const char* format, ...)
{
    if (!g_pStatusBar)
        return;
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters plus the terminator.
    vsnprintf(g_szStatusText, sizeof(g_szStatusText), format, args);
    va_end(args);
    g_pStatusBar->SetPanelText(panel, g_szStatusText);
}
