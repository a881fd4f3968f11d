#pragma once

class QWidget;

// Under a window manager a window just shown is mapped, and exposed, only once the manager has framed it,
// after show() has returned; a window shown while the GUI thread stays busy (the start making forms, a
// long operation reporting progress) would stay blank until the work ends. Runs the event loop, user
// input left for later, until the shown window is exposed (two seconds at most: a manager that never maps
// it must not hold the work), then paints it there and then.
void QTE_PaintOnceExposed(QWidget* window);
