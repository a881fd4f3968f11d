#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// SIGTERM and SIGINT (a desktop's logout, Ctrl+C in the terminal) close the main window as its close button
// does, with the questions about unsaved maps. The handler only writes to a pipe; the GUI thread reads it
// and closes the window once no script runs and no modal window waits for an answer. While it lives it
// holds both signals; it gives them back to their earlier handlers when it goes.
class QTE_CloseOnSignals : public QObject
{
public:
    QTE_CloseOnSignals();
    ~QTE_CloseOnSignals() override;
    QTE_CloseOnSignals(const QTE_CloseOnSignals&) = delete;
    QTE_CloseOnSignals& operator=(const QTE_CloseOnSignals&) = delete;

private:
    void SignalArrived();
    void CloseMainWindow();

    int m_Pipe[2] = {-1, -1};
    QSocketNotifier* m_pNotifier = nullptr;
    bool m_bRetryQueued = false;
    struct sigaction m_OldTerm = {};
    struct sigaction m_OldInt = {};
};
