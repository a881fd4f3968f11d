#include "tests/ui/ModalSteps.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void WhenModalShown(std::function<void(QWidget* modal)> steps)
{
    // The call runs from the modal window's own loop.
    QTimer::singleShot(0, qApp, [steps = std::move(steps)] { steps(QApplication::activeModalWidget()); });
}
