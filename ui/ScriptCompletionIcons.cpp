/*
 * Paints the two 16 x 16 completion pictures, each on its own transparent pixmap.
 */
#include "ui/ScriptCompletionIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace
{
constexpr int ICON_SIZE = 16;

QPixmap EmptyIcon()
{
    QPixmap icon(ICON_SIZE, ICON_SIZE);
    icon.fill(Qt::transparent);
    return icon;
}
} // namespace

QPixmap QTE_ScriptSectionIcon()
{
    // Three stacked boxes: a table holding names.
    QPixmap icon = EmptyIcon();
    QPainter painter(&icon);
    painter.setPen(QColor(0x1F, 0x3A, 0x6E));
    for (int row = 0; row < 3; ++row)
    {
        // Rows start at y 2, 6 and 10, so three 3-pixel bars with their outlines fit inside the
        // 16-pixel square.
        const QRect box(2, 2 + row * 4, 11, 3);
        painter.fillRect(box, QColor(0x5C, 0x9B, 0xE6));
        painter.drawRect(box);
    }
    return icon;
}

QPixmap QTE_ScriptFunctionIcon()
{
    // A violet diamond, as a callable name.
    QPixmap icon = EmptyIcon();
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x4B, 0x1F, 0x6E));
    painter.setBrush(QColor(0xB0, 0x6C, 0xE6));
    // Corners at the middle of each edge, one pixel in from the border.
    painter.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 8), QPoint(8, 15), QPoint(1, 8)}));
    return icon;
}
