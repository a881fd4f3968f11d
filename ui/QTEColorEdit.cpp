/*
 * A colour swatch widget. A left-button release inside it opens the prompt service's colour
 * dialog, and a confirmed colour is stored, repainted and reported through the change callback.
 * Painting draws a window-coloured edge, the colour inside it and a black outline.
 */
#include "ui/QTEColorEdit.h"

#include "core/PromptService.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdint>

namespace
{
constexpr int INITIAL_WIDTH = 121;
constexpr int INITIAL_HEIGHT = 21;
// The dialog opens on its own default colour, not the swatch's.
constexpr uint32_t DIALOG_DEFAULT_COLOUR = 0xFFFFFF;
} // namespace

TQTEColorEdit::TQTEColorEdit(QWidget* parent) : QWidget(parent)
{
    resize(INITIAL_WIDTH, INITIAL_HEIGHT);
}

void TQTEColorEdit::ColorEditClick()
{
    uint32_t chosen = DIALOG_DEFAULT_COLOUR;
    if (!QTE_GetPromptService().SelectColour(chosen))
        return;
    // Only the low 24 bits are used as RGB. A cancelled dialog has already returned, keeping the
    // old colour.
    FColor = QColor::fromRgb(chosen & 0xFFFFFF);
    repaint();
    if (FOnChange)
        FOnChange(this);
}

void TQTEColorEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ColorEditClick();
}

void TQTEColorEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), FColor);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
