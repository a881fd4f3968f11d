/*
 * A label that paints its text cut to fit with an ellipsis, and shows the full text as a tooltip
 * only when it was cut.
 */
#include "ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

QTE_ElidedLabel::QTE_ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QSize QTE_ElidedLabel::minimumSizeHint() const
{
    // Only the height comes from QLabel; the width is minimumWidth(), which is 0 unless set.
    return QSize(minimumWidth(), QLabel::minimumSizeHint().height());
}

void QTE_ElidedLabel::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    // Only a cut text needs the whole one offered.
    setToolTip(shown == text() ? QString() : text());
    QPainter painter(this);
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}
