#include "document/DocumentOpenShell.h"

#include "document/Document.h"
#include "document/DocumentWindowLink.h"

#include <cstring>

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

void QTE_OpenInNewWindow(const char* path, QTE_Serializer* serializer)
{
    QTE_DocumentOpenShell* shell = g_documentOpenShell;
    if (!shell)
        return;
    QTE_Document* document = shell->CreateNewDocument();
    shell->CloseStartupScreen();
    if (!document)
        return; // the game choice was cancelled
    if (document->m_pWindow)
    {
        const char* name = strrchr(path, '/');
        document->m_pWindow->SetFileName(name ? name + 1 : path);
    }
    if (!document->LoadFromFile(path, serializer))
        shell->CloseDocument(document);
}
