#include "document/DocumentOpenShell.h"

namespace
{
QTE_DocumentOpenShell* g_documentOpenShell = nullptr;
} // namespace

void QTE_SetDocumentOpenShell(QTE_DocumentOpenShell* shell)
{
    g_documentOpenShell = shell;
}

QTE_DocumentOpenShell* QTE_GetDocumentOpenShell()
{
    return g_documentOpenShell;
}
