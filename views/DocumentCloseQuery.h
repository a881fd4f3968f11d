#pragma once

#include <string>

class QTE_Document;

// What the close question needs of the window that asks it.
class QTE_CloseQueryHost
{
public:
    // Brings the map's window in front of the other maps' windows, so that the question stands over the
    // map it is about.
    virtual void ShowInFront() = 0;
    // The name the window shows for a map that has no file yet ("Новая карта 1").
    virtual std::string NewMapName() const = 0;
    // Saves the map as the main window's Сохранить does onto its file, or through the save dialog as
    // Сохранить как does; true when it was written.
    virtual bool SaveMap(bool withDialog) = 0;

protected:
    ~QTE_CloseQueryHost() = default;
};

// True when the map holds anything a user would lose: a brush, a terrain brush or an entity besides
// the world entity.
bool QTE_DocumentHasContent(const QTE_Document& document);

// Asks to save a changed map before its window closes (a new map only when it has content), the question
// naming the map and its window brought in front first; true when the window may close. A new map, and one
// whose file is not in the editor's own format, is saved through the save dialog. A cancelled question or
// save dialog, and a failed or refused save, keep it open.
bool QTE_DocumentCloseQuery(QTE_Document& document, std::string& fileText, QTE_CloseQueryHost& host);
