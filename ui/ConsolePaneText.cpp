/*
 * Appends console lines to a read-only text pane from any thread, keeps the newest line in view,
 * and clears the pane. A per-pane property records whether the pane already holds a line, so
 * appending and clearing must both go through these functions.
 */
#include "ui/ConsolePaneText.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QThread>

namespace
{
// Set once the pane holds a line: the empty pane already holds the block of its first line.
constexpr const char* HAS_LINES = "qteHasLines";

class NewestLineOnShowing : public QObject
{
public:
    explicit NewestLineOnShowing(QPlainTextEdit* pane) : QObject(pane), m_pPane(pane) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pPane && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        {
            m_pPane->moveCursor(QTextCursor::End);
            m_pPane->ensureCursorVisible();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* m_pPane;
};

void AppendOnPaneThread(QPlainTextEdit* pane, const QString& line, const std::function<void()>& afterwards)
{
    QTextCursor cursor(pane->document());
    cursor.movePosition(QTextCursor::End);
    // The first line fills the empty block that an empty document already has; each later line
    // opens a new block, so no blank first line appears.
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

void QTE_ShowNewestLineOnShowing(QPlainTextEdit* pane)
{
    pane->installEventFilter(new NewestLineOnShowing(pane));
}

void QTE_ClearConsolePane(QPlainTextEdit* pane)
{
    pane->clear();
    pane->setProperty(HAS_LINES, false);
}
