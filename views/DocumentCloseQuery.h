#pragma once

#include <string>

class QTE_Document;

// What the close question needs of the window that asks it.
class QTE_CloseQueryHost
{
public:
    // The main window's save dialog for a new map; false when cancelled, otherwise the chosen path.
    virtual bool RunSaveDialog(std::string& path) = 0;
    virtual void SetCaption(const char* caption) = 0;

protected:
    ~QTE_CloseQueryHost() = default;
};

// True when the map holds anything a user would lose: a brush, a terrain brush or an entity besides
// the world entity.
bool QTE_DocumentHasContent(const QTE_Document& document);

// Asks to save a changed map before its window closes (a new map only when it has content); true when
// the window may close. A new map, and one whose file is not in the editor's own format, is saved through the
// save dialog. A cancelled question or save dialog, and a failed save, keep it open; the file text, caption,
// path and state change only after a successful save.
bool QTE_DocumentCloseQuery(QTE_Document& document, std::string& fileText, QTE_CloseQueryHost& host);
