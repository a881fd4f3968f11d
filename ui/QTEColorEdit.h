#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A colour swatch: a click opens the colour dialog, and a confirmed colour becomes the swatch's.
class TQTEColorEdit : public QWidget
{
public:
    explicit TQTEColorEdit(QWidget* parent = nullptr);

    // Read and written as they stand: no repaint, no change event.
    QColor SelectedColor() const { return FColor; }
    void SetSelectedColor(const QColor& colour) { FColor = colour; }
    void SetOnChange(std::function<void(TQTEColorEdit*)> onChange) { FOnChange = std::move(onChange); }

    // The click: the colour dialog; a confirmed colour is taken, repainted and reported.
    void ColorEditClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FColor = Qt::black;
    std::function<void(TQTEColorEdit*)> FOnChange;
};
