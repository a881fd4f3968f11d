#pragma once

class QTE_Document;

// The status bar's selection panel for the map's current selection: "Выбрано: < Нет >" for none, the
// brush, entity or group when one object (with its members) is selected, else the count of objects.
// The map's window writes it after the frames that follow every change it is asked to redraw for; the
// picks, undo and redo, hiding and another map's window activated write it at once as well.
void QTE_ShowSelectionStatus(const QTE_Document& document);
