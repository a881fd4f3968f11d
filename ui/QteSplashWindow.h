#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

// The splash window: borderless, above every window, on the screen's centre while the plug-ins load; its
// status line tells which one is loading. Shown and painted when made, before the start goes on; the
// hand-over closes it. While a modal window of the start shows (a box, a question) it steps aside, and
// comes back once the last one has gone: a window manager may keep it over the windows that belong to
// it, and the start would wait on a box hidden under it.
class TQteSplashWindow : public QWidget
{
public:
    explicit TQteSplashWindow(QWidget* parent = nullptr);
    ~TQteSplashWindow() override;

    QLabel* imgSplash;
    QLabel* lbLoadStatus;

protected:
    // Closed by the hand-over: the settings window's plug-in list then shows the plug-ins just loaded.
    void closeEvent(QCloseEvent* event) override;
    // Watches the application's windows for the modal ones shown while it shows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The modal windows it stepped aside for that still show.
    QList<QPointer<QWidget>> m_Modals;
};

// Formats into the splash window's status line and repaints it at once; nothing once the window is
// gone. GUI thread.
void QTE_SplashStatus(const char* format, ...) __attribute__((format(printf, 1, 2)));

extern TQteSplashWindow* qteSplashWindow;
