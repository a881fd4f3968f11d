#pragma once

#include "ui/ProgressRefresh.h"

#include "ui/FormPlacement.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QTimer;

// The progress window of long operations on the GUI thread. It redraws only when the progress has moved
// by more than ten points, so callers may report every item, and hides itself at the first tick of its
// timer after the operation ends. While it exists it is the window of the document loader's progress
// relay.
class TQteProgressForm : public QTE_CentredDialog
{
public:
    explicit TQteProgressForm(QWidget* mainForm = nullptr);
    ~TQteProgressForm() override;

    QLabel* lbCurrentAction;
    QProgressBar* pbProgress;
    QLabel* lbProgress;
    QTimer* Timer;

    // The shortest time between two repaints the window forces: a load keeps the GUI thread busy, so each
    // forced repaint is paid at once; a refresh inside it changes the texts and leaves their painting to
    // the next one, or to the event loop.
    int m_iRepaintIntervalMs = 40;

    void Begin(int total, const char* caption);
    void Step(int n);
    void End();
    // Ends the operation and hides the window at once: a whole load is over.
    void Close();
    void TimerTimer();

private:
    void Refresh();
    // Repaints the widget now when the last forced repaint is old enough, else schedules its painting.
    void RepaintAtMostEveryInterval(QWidget* widget);
    bool WithinRepaintInterval() const;
    void SetBar(int value, int maximum);

    QTE_ProgressState m_State;
    QElapsedTimer m_LastRepaint;
};

extern TQteProgressForm* qteProgressForm;

// The progress window's operations; nothing while it does not exist. GUI thread only: other threads
// report through the document loader's relay.
void QTE_ProgressBegin(int total, const char* caption);
void QTE_ProgressStep(int n);
void QTE_ProgressEnd();
void QTE_ProgressClose();
