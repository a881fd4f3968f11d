#pragma once

#include <QWidget>

class QLabel;

// The splash window: borderless, above every window, on the screen's centre while the plug-ins load; its
// status line tells which one is loading. Shown and painted when made, before the start goes on; the
// hand-over closes it.
class TQteSplashWindow : public QWidget
{
public:
    explicit TQteSplashWindow(QWidget* parent = nullptr);
    ~TQteSplashWindow() override;

    QLabel* imgSplash;
    QLabel* lbLoadStatus;

protected:
    // Closed by the hand-over: the settings window's plug-in list then shows the plug-ins just loaded.
    void hideEvent(QHideEvent* event) override;
};

// Formats into the splash window's status line and repaints it at once; nothing once the window is
// gone. GUI thread.
void QTE_SplashStatus(const char* format, ...) __attribute__((format(printf, 1, 2)));

extern TQteSplashWindow* qteSplashWindow;
