#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>

// The dial's angle, in whole degrees 0..359, for a mouse point over a client rectangle: 0 points right,
// 90 up, 180 left, 270 down, measured from the rectangle's integer centre.
int32_t QTE_DialAngleAt(const QRect& client, const QPoint& mouse);
// The far end of the needle for that angle: the centre plus the half-extents along the angle, each
// coordinate cut toward zero to a whole pixel.
QPoint QTE_DialNeedleEnd(const QRect& client, int32_t angle);

// A circular dial that shows and edits an angle in degrees: dragging with the left button points the
// needle at the mouse.
class TQTEAngleEdit : public QWidget
{
public:
    explicit TQTEAngleEdit(QWidget* parent = nullptr);

    int32_t Angle() const { return prAngle; }
    // Stores the angle and repaints at once; fires no change event.
    void SetAngle(int32_t angle);
    void SetOnChange(std::function<void(TQTEAngleEdit*)> onChange) { FOnChange = std::move(onChange); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t prAngle = 0;
    bool isDragging = false;
    std::function<void(TQTEAngleEdit*)> FOnChange;
};
