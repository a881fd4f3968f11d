/*
 * Wraps the framework's cursor calls; hiding keeps a counter that starts at 0, and the cursor
 * shows while it is at least 0.
 */
#include "ui/QtCursorService.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

int QTE_QtCursorService::ShowCursor(bool show)
{
    const bool wasVisible = m_iCounter >= 0;
    m_iCounter += show ? 1 : -1;
    const bool visible = m_iCounter >= 0;
    // The override changes only when the counter crosses 0: two hides give -1, then -2, pushing
    // one blank override, and two shows restore it once.
    if (wasVisible && !visible)
        QApplication::setOverrideCursor(Qt::BlankCursor);
    else if (!wasVisible && visible)
        QApplication::restoreOverrideCursor();
    return m_iCounter;
}

void QTE_QtCursorService::GetPos(int& x, int& y) const
{
    const QPoint position = QCursor::pos();
    x = position.x();
    y = position.y();
}

void QTE_QtCursorService::SetPos(int x, int y)
{
    QCursor::setPos(x, y);
}

const void* QTE_QtCursorService::WidgetUnderCursor() const
{
    return QApplication::widgetAt(QCursor::pos());
}
