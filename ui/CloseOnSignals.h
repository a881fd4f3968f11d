#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// SIGTERM and SIGINT (a desktop's logout, Ctrl+C in the terminal) end the editor as a user would: a running
// script is stopped, open menus and modal windows are closed as their cancel closes them, one after the
// other, then the main window closes as its close button does, with the questions about unsaved work.
// Those questions, and the dialogs of the saves they ask for, are left to the user. The handler only
// writes to a pipe; the GUI thread reads it. While it lives it holds both signals; it gives them back to
// their earlier handlers when it goes, and no end is asked any more.
class QTE_CloseOnSignals : public QObject
{
public:
    QTE_CloseOnSignals();
    ~QTE_CloseOnSignals() override;
    QTE_CloseOnSignals(const QTE_CloseOnSignals&) = delete;
    QTE_CloseOnSignals& operator=(const QTE_CloseOnSignals&) = delete;

private:
    void SignalArrived();
    // One step towards the end; the next comes once the window closed has left its loop.
    void CloseMainWindow();
    void RetryLater();

    int m_Pipe[2] = {-1, -1};
    QSocketNotifier* m_pNotifier = nullptr;
    bool m_bRetryQueued = false;
    // The main window's close is asking its questions: a signal meanwhile is answered by that close.
    bool m_bClosingMainWindow = false;
    struct sigaction m_OldTerm = {};
    struct sigaction m_OldInt = {};
};

// Whether a signal has asked the editor to end (GUI thread), while the watcher that took it lives. A question it closed was not answered by
// the user: what it returned is no choice to keep.
bool QTE_SignalAskedToEnd();
