#pragma once

#include "core/WorkWait.h"
#include "core/common/MiniVector.h"
#include "document/GuiThreadHandOver.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class QTE_Serializer;

// The progress window's calls, installed by the user interface at start-up; the relay runs them on
// the GUI thread. Without them progress reports are ignored.
struct QTE_ProgressWindowCalls
{
    void (*begin)(int total, const char* caption);
    void (*step)(int n);
    void (*end)();
    // A whole load is over: the window goes at once rather than at its next tick.
    void (*close)();
};

// One queued map file: the path and the identity of the serializer that last read it.
struct s_string_s
{
    char path[256];
    int32_t uid;
};
static_assert(sizeof(s_string_s) == 260);

// The document loader: a thread that opens queued map files, the one queued last first, each in a new
// document window made on the GUI thread (a file already open activates its window instead); and the relay
// through which loaders and plug-ins report progress, from any thread, to the progress window on the GUI
// thread. Calls it hands to the GUI thread run there in order, one at a time, while the caller waits; once
// Stop has begun, no further one starts.
class QTE_DocLoaderThread
{
public:
    // Made suspended: the thread starts with Start. Becomes g_DocLoaderThread.
    QTE_DocLoaderThread();
    // Stops the thread.
    ~QTE_DocLoaderThread();
    QTE_DocLoaderThread(const QTE_DocLoaderThread&) = delete;
    QTE_DocLoaderThread& operator=(const QTE_DocLoaderThread&) = delete;

    void Start();
    // Asks the thread to end, cancels every GUI-thread call that has not begun (its caller goes on
    // without it) and joins. Called on the GUI thread; items still queued are never opened.
    void Stop();

    // Queues the file; a path of 256 bytes or more does not fit an item and is refused with a message.
    bool Enqueue(const char* path, int32_t serializerUid);

    // The caption is the caller's and is not copied; it must live until the report has run.
    void ProgressBegin(int total, const char* caption);
    // The window advances by the absolute value of n.
    void ProgressStep(int n);
    void ProgressEnd();
    void ProgressClose();

    // Null uninstalls.
    static void SetProgressWindow(const QTE_ProgressWindowCalls* calls);

private:
    void Execute();
    // Outside the queue lock.
    void ProcessItem(const s_string_s& item);
    // Runs the call on the GUI thread (at once when this is it) and waits for it; false when it was
    // cancelled by Stop.
    bool Synchronize(std::function<void()> call);

    MiniVector<s_string_s> m_Queue;
    std::mutex m_QueueLock;
    // The thread waits in it for an item or the stop.
    QTE_WorkWait m_Wait{QTE_PAUSE_DOCUMENT_LOADER};
    std::thread m_Thread;
    QTE_GuiThreadHandOver m_HandOver;
};

// The program's one loader; null while there is none.
extern QTE_DocLoaderThread* g_DocLoaderThread;

// Progress reports through the loader thread's relay; nothing while there is no loader thread.
void QTE_RelayProgressBegin(int total, const char* caption);
void QTE_RelayProgressStep(int n);
void QTE_RelayProgressEnd();
void QTE_RelayProgressClose();

// One progress run through the relay: begun when made and ended when it goes, so that every way out of
// the reporting code (an early return, a skipped record, an exception) ends it.
class QTE_RelayedProgressRun
{
public:
    // The caption must live until the run's report has run, as with QTE_RelayProgressBegin.
    QTE_RelayedProgressRun(int total, const char* caption) { QTE_RelayProgressBegin(total, caption); }
    ~QTE_RelayedProgressRun() { QTE_RelayProgressEnd(); }
    QTE_RelayedProgressRun(const QTE_RelayedProgressRun&) = delete;
    QTE_RelayedProgressRun& operator=(const QTE_RelayedProgressRun&) = delete;

    void Step(int n = 1) const { QTE_RelayProgressStep(n); }
};
