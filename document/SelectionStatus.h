#pragma once

class QTE_Document;

// The status bar's selection panel for the map's current selection: "Выбрано: < Нет >" for none, the
// brush, entity or group when one object (with its members) is selected, else the count of objects.
// Written where the selection changes without a pick: another map's window activated, undo and redo.
void QTE_ShowSelectionStatus(const QTE_Document& document);
