#pragma once

class QTE_Document;

// Answers the document of the main window's active child window, or null; the editor shell sets it
// at start-up.
using QTE_ActiveDocumentQuery = QTE_Document* (*)();
void QTE_SetActiveDocumentQuery(QTE_ActiveDocumentQuery query);

// The document of the main window's active document window; null when no child window is active or
// no shell has been set.
QTE_Document* QTE_GetActiveDocument();
