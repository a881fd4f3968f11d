#pragma once

#include <functional>

class QWidget;

// Runs the steps, as the user would take them, once the next modal window is up: they get that window.
// Call before the code that shows it; the steps must end the window.
void WhenModalShown(std::function<void(QWidget* modal)> steps);
