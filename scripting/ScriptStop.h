#pragma once

#include <atomic>

// How a script run is told to stop. A stop is asked for with Request, from the run's own thread or any other,
// and shows on a descriptor, so that the run's long waits (a program's end, its output) wait on what they
// wait for and on the stop together, with nothing to look at in between. The run asks Requested between
// the script's instructions; an owner that must handle events while the script runs (the windows of the
// GUI thread) handles them there and while a wait lasts.
class QTE_ScriptStop
{
public:
    QTE_ScriptStop();
    virtual ~QTE_ScriptStop();
    QTE_ScriptStop(const QTE_ScriptStop&) = delete;
    QTE_ScriptStop& operator=(const QTE_ScriptStop&) = delete;

    // Asks the run to stop; a wait under way returns. Safe from any thread.
    void Request();
    // The run's question: whether a stop has been asked for.
    virtual bool Requested();
    // Until the descriptor is readable (or at its end) or a stop is asked for: true for the descriptor,
    // false for the stop.
    virtual bool WaitReadable(int descriptor);

protected:
    // Readable once a stop has been asked for; -1 when the system gave none, and a stop from another
    // thread then waits for the wait's descriptor.
    int StopDescriptor() const { return m_iStop; }
    bool RequestMade() const { return m_bRequested.load(); }

private:
    std::atomic<bool> m_bRequested{false};
    int m_iStop;
};
