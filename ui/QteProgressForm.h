#pragma once

#include "ui/ProgressRefresh.h"

#include "ui/FormPlacement.h"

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

    void Begin(int total, const char* caption);
    void Step(int n);
    void End();
    void TimerTimer();

private:
    void Refresh();

    QTE_ProgressState m_State;
};

extern TQteProgressForm* qteProgressForm;

// The progress window's operations; nothing while it does not exist. GUI thread only: other threads
// report through the document loader's relay.
void QTE_ProgressBegin(int total, const char* caption);
void QTE_ProgressStep(int n);
void QTE_ProgressEnd();
