#include "ui/ConsolePaneText.h"

#include <QPlainTextEdit>
#include <QThread>

namespace
{
// Set once the pane holds a line: the empty pane already holds the block of its first line.
constexpr const char* HAS_LINES = "qteHasLines";

void AppendOnPaneThread(QPlainTextEdit* pane, const QString& line, const std::function<void()>& afterwards)
{
    QTextCursor cursor(pane->document());
    cursor.movePosition(QTextCursor::End);
    if (pane->property(HAS_LINES).toBool())
        cursor.insertBlock();
    cursor.insertText(line);
    pane->setProperty(HAS_LINES, true);
    pane->moveCursor(QTextCursor::End);
    pane->ensureCursorVisible();
    if (afterwards)
        afterwards();
}
} // namespace

void QTE_AppendConsolePaneLine(QPlainTextEdit* pane, const QString& line, std::function<void()> afterwards)
{
    if (QThread::currentThread() == pane->thread())
        AppendOnPaneThread(pane, line, afterwards);
    else
        QMetaObject::invokeMethod(
            pane, [pane, line, afterwards] { AppendOnPaneThread(pane, line, afterwards); },
            Qt::QueuedConnection);
}

void QTE_ClearConsolePane(QPlainTextEdit* pane)
{
    pane->clear();
    pane->setProperty(HAS_LINES, false);
}
