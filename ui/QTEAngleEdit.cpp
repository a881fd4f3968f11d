/*
 * Implements the angle dial. The two free functions map between a mouse point and an angle over
 * the widget's rectangle, and the widget stores the angle. While the left button is held, the
 * widget sets the angle from the mouse. It paints a black ellipse with a white needle from the
 * centre to the end those functions give.
 */
#include "ui/QTEAngleEdit.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace
{
QPoint ClientCentre(const QRect& client)
{
    // The rectangle's right and bottom edges lie just outside it, as the dial measures.
    const int right = client.left() + client.width();
    const int bottom = client.top() + client.height();
    return QPoint(client.left() + (right - client.left()) / 2, client.top() + (bottom - client.top()) / 2);
}
} // namespace

int32_t QTE_DialAngleAt(const QRect& client, const QPoint& mouse)
{
    const QPoint centre = ClientCentre(client);
    // The y difference is taken as centre minus mouse because screen y grows downward, so a point
    // straight above gives 90. atan2 yields -180..180 degrees, cut toward zero. For example, equal
    // offsets down and to the left give -135, which the wrap below turns into 225.
    auto angle = static_cast<int32_t>(
        std::atan2(static_cast<double>(centre.y() - mouse.y()), static_cast<double>(mouse.x() - centre.x())) *
        180.0 / std::numbers::pi);
    if (angle > 360)
        angle -= 360;
    if (angle < 0)
        angle += 360;
    return angle;
}

QPoint QTE_DialNeedleEnd(const QRect& client, int32_t angle)
{
    const QPoint centre = ClientCentre(client);
    // Half-extents per axis make the needle follow an ellipse on a non-square widget. Example: a
    // 100x60 client at 0,0 with angle 90 has centre (50,30) and needle end (50,0).
    const int rx = client.width() / 2;
    const int ry = client.height() / 2;
    const double radians = angle * std::numbers::pi / 180.0;
    return QPoint(static_cast<int>(centre.x() + rx * std::cos(radians)),
                  static_cast<int>(centre.y() - ry * std::sin(radians)));
}

TQTEAngleEdit::TQTEAngleEdit(QWidget* parent) : QWidget(parent)
{
    // Moves count only while dragging, which the dial tracks itself.
    setMouseTracking(true);
}

void TQTEAngleEdit::SetAngle(int32_t angle)
{
    prAngle = angle;
    repaint();
}

void TQTEAngleEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        isDragging = true;
}

void TQTEAngleEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!isDragging)
        return;
    // A press alone leaves the angle as it was; only moves during the drag set it. Each move
    // repaints at once and then fires the change callback, so the callback sees the angle already
    // drawn.
    prAngle = QTE_DialAngleAt(rect(), event->position().toPoint());
    repaint();
    if (FOnChange)
        FOnChange(this);
}

void TQTEAngleEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        isDragging = false;
}

void TQTEAngleEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Dark), 2));
    painter.setBrush(Qt::black);
    painter.drawEllipse(rect());
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(ClientCentre(rect()), QTE_DialNeedleEnd(rect(), prAngle));
}
