#pragma once

#include <QTest>

// Waits for a window to be shown or activated by the window manager, bounded generously: on a loaded
// machine under the sanitizers the server's notice can take far longer than Qt's default five seconds.
inline constexpr int WINDOW_WAIT_MS = 120000;

template <class Window> bool WaitForExposed(Window* window)
{
    return QTest::qWaitForWindowExposed(window, WINDOW_WAIT_MS);
}

template <class Window> bool WaitForActive(Window* window)
{
    return QTest::qWaitForWindowActive(window, WINDOW_WAIT_MS);
}
