#pragma once

#include <QLabel>

// A one-line label that asks for room for its whole text but may be given less than that, down to its
// minimum width: then it shows the text cut with an ellipsis and offers the whole text as its tooltip.
class QTE_ElidedLabel : public QLabel
{
public:
    explicit QTE_ElidedLabel(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
