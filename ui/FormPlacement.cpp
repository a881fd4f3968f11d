/*
 * Centres a form's whole frame on its parent's frame, or on its screen's available area when it
 * has no parent; the centred dialog does this again after each time the base class shows it.
 */
#include "ui/FormPlacement.h"

#include <QScreen>
#include <QWidget>

void QTE_CentreOnMainWindow(QWidget* form)
{
    QRect area;
    if (QWidget* mainWindow = form->parentWidget())
        area = mainWindow->frameGeometry();
    else if (QScreen* screen = form->screen())
        area = screen->availableGeometry();
    else
        return;
    // The whole window, frame included, goes to the centre.
    QRect frame = form->frameGeometry();
    frame.moveCenter(area.center());
    form->move(frame.topLeft());
}

void QTE_CentredDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QTE_CentreOnMainWindow(this);
}
