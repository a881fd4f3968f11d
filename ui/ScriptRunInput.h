#pragma once

#include "scripting/ScriptStop.h"

#include <QObject>
#include <QPointer>

#include <chrono>

class QWidget;

// While a script runs on the GUI thread, its Lua hook lets the application handle its events now and
// then, and a wait of the script's (for a program) handles them all along, so that the windows repaint
// and the user can stop the script: Esc, or closing a window, asks it to stop; the window closed is closed
// once the run has ended, as its one close asked. Every other key and mouse input is held back meanwhile,
// so that nothing else starts inside the run.
class QTE_ScriptRunInput : public QObject, public QTE_ScriptStop
{
public:
    QTE_ScriptRunInput();
    ~QTE_ScriptRunInput() override;
    QTE_ScriptRunInput(const QTE_ScriptRunInput&) = delete;
    QTE_ScriptRunInput& operator=(const QTE_ScriptRunInput&) = delete;

    // The script's question: handles the pending events when some time has passed since the last time;
    // true once a stop was asked for.
    bool Requested() override;
    // Handles the events until the descriptor is readable or a stop is asked for.
    bool WaitReadable(int descriptor) override;

    // The run under way, or null.
    static QTE_ScriptRunInput* Running();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_pClosedWindow;
    std::chrono::steady_clock::time_point m_LastEvents;
    QTE_ScriptRunInput* m_pOuter;
};
