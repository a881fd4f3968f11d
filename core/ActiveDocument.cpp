/*
 * Keeps one query pointer, set by the shell; asking before it is set returns null.
 */
#include "core/ActiveDocument.h"

namespace
{
QTE_ActiveDocumentQuery g_activeDocumentQuery = nullptr;
}

void QTE_SetActiveDocumentQuery(QTE_ActiveDocumentQuery query)
{
    g_activeDocumentQuery = query;
}

QTE_Document* QTE_GetActiveDocument()
{
    return g_activeDocumentQuery ? g_activeDocumentQuery() : nullptr;
}
