#pragma once

#include <QImage>

// The X display named by DISPLAY, as the user sees it: its whole screen. A null picture when there is
// no display.
QImage GrabXScreen();
