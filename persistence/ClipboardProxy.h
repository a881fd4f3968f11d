#pragma once

#include "core/common/MiniVector.h"

class QTE_BrushObject;
class QTE_ClipboardService;
class QTE_Document;
class QTE_Entity;
class QTE_ObjectGroup;

// Cut, Copy and Paste of the selected brushes and entities, with their groups, as text of the editor's
// own grammar that a user may edit by hand. GUI thread only.
class QTE_ClipboardProxy
{
public:
    // The clipboard is the caller's and outlives the proxy.
    explicit QTE_ClipboardProxy(QTE_ClipboardService* clipboard);
    ~QTE_ClipboardProxy() = default;
    QTE_ClipboardProxy(const QTE_ClipboardProxy&) = delete;
    QTE_ClipboardProxy& operator=(const QTE_ClipboardProxy&) = delete;

    // A selection of nothing the text carries leaves the clipboard as it was. Selected terrain, which the
    // text cannot carry, is named in a line.
    void Copy(QTE_Document* document);
    // Copy, then the copied objects leave the document as Delete takes them, one history step; selected
    // groups stay, emptied. Selected terrain stays in the map, selected, and is named in a line. Nothing
    // leaves when the clipboard did not take the text.
    void Cut(QTE_Document* document);
    // The clipboard's text into the active document.
    bool Paste();
    // Adds the text's objects to the active document, unselected; on any error nothing is added.
    bool ParseText(const char* text);

private:
    // The selected brushes and entities, with their groups, as the clipboard's text; false when there is
    // nothing to write or the clipboard did not take it.
    bool WriteSelection(QTE_Document* document);
    // A line for each selected terrain brush, numbered in the map's terrain list, with what became of it.
    static void NameSelectedTerrain(const QTE_Document& document, const char* outcome);
    // The text of the entities and of the brushes being copied, each a progress run of its own.
    void AppendEntities(MiniVector<char>& text);
    void AppendBrushes(MiniVector<char>& text);

    QTE_ClipboardService* m_pClipboard;
    // The objects being written or read; an object's position is its number in the text. Not owned.
    MiniVector<QTE_BrushObject*> m_Brushes;
    MiniVector<QTE_Entity*> m_Entities;
    MiniVector<QTE_ObjectGroup*> m_Groups;
};
