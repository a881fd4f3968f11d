/*
 * Swallows every key press and refuses every Tab move, so the focus stays on this button.
 */
#include "ui/FocusSinkButton.h"

#include <QKeyEvent>

QTE_FocusSinkButton::QTE_FocusSinkButton(QWidget* parent) : QPushButton(parent) {}

void QTE_FocusSinkButton::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

bool QTE_FocusSinkButton::focusNextPrevChild(bool)
{
    return false;
}
