/*
 * Holds the current document-window host, falling back to a base instance whose select-tool button
 * sets tool 1 directly.
 */
#include "views/DocumentWindowHost.h"

#include "views/DocumentWindow.h"

namespace
{
QTE_DocumentWindowHost g_baseHost;
QTE_DocumentWindowHost* g_host = &g_baseHost;
} // namespace

void QTE_SetDocumentWindowHost(QTE_DocumentWindowHost* host)
{
    // The getter dereferences this without a check, so it must never hold null.
    g_host = host ? host : &g_baseHost;
}

QTE_DocumentWindowHost& QTE_GetDocumentWindowHost()
{
    return *g_host;
}

void QTE_DocumentWindowHost::SelectToolButtonClick(TQteDocumentWindow& window)
{
    window.SetTool(1);
}
