#include "ui/FormPlacement.h"

#include <QScreen>
#include <QWidget>

void QTE_CentreOnMainWindow(QWidget* form)
{
    QRect area;
    if (QWidget* mainWindow = form->parentWidget())
        area = mainWindow->geometry();
    else if (QScreen* screen = form->screen())
        area = screen->availableGeometry();
    else
        return;
    form->move(area.center() - form->rect().center());
}

void QTE_CentredDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QTE_CentreOnMainWindow(this);
}
