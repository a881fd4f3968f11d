#pragma once

#include <functional>

class QPlainTextEdit;
class QString;

// Appends a console line to a read-only pane as a block of its own, scrolled into view, then runs
// afterwards (when given). From another thread both are queued to the pane's thread.
void QTE_AppendConsolePaneLine(QPlainTextEdit* pane, const QString& line,
                               std::function<void()> afterwards = {});
// The pane shows its newest line each time it is shown or resized: lines that came while it was hidden
// were scrolled into view at the size it had then.
void QTE_ShowNewestLineOnShowing(QPlainTextEdit* pane);
// Empties the pane; its next line is its first.
void QTE_ClearConsolePane(QPlainTextEdit* pane);
