/*
 * Runs one background thread that takes queued map paths, finds each one's serializer and hands
 * the opening to the GUI thread. It also relays progress reports from any thread to the progress
 * window there. Enqueue copies an item under the queue lock and wakes the wait. Execute takes the
 * newest item and processes it outside the lock, and every GUI-side call goes through the
 * hand-over, which Stop cancels before joining. The free relay functions reach the loader through
 * the global pointer.
 */
#include "document/DocLoaderThread.h"

#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "document/DocumentOpenShell.h"
#include "document/DocumentServices.h"

#include <pthread.h>

// Set by the constructor and cleared by the destructor only while it still points at this loader.
QTE_DocLoaderThread* g_DocLoaderThread = nullptr;

namespace
{
// Installed once at start-up while reporters may run on other threads.
std::atomic<const QTE_ProgressWindowCalls*> g_progressWindow{nullptr};

// The GUI thread's part of opening a file, then the progress window closed: loading ended.
void OpenInNewWindow(const char* path, QTE_Serializer* serializer)
{
    QTE_OpenMap(path, serializer);
    if (const QTE_ProgressWindowCalls* window = g_progressWindow.load())
        window->close();
}
} // namespace

QTE_DocLoaderThread::QTE_DocLoaderThread()
{
    g_DocLoaderThread = this;
}

QTE_DocLoaderThread::~QTE_DocLoaderThread()
{
    Stop();
    if (g_DocLoaderThread == this)
        g_DocLoaderThread = nullptr;
}

void QTE_DocLoaderThread::Start()
{
    // Starts no second thread, and a loader already stopped never starts again.
    if (!m_Thread.joinable() && !m_Wait.Stopped())
        m_Thread = std::thread([this] { Execute(); });
}

void QTE_DocLoaderThread::Stop()
{
    m_Wait.Stop();
    // Without the cancel, a loader call waiting for the GUI thread, which is busy here joining,
    // would block the join.
    m_HandOver.Cancel();
    if (m_Thread.joinable())
        m_Thread.join();
}

bool QTE_DocLoaderThread::Enqueue(const char* path, int32_t serializerUid)
{
    s_string_s item{};
    // A path too long for the 256-byte field is not queued and the thread is not woken.
    if (!QTE_BoundedCopy(item.path, sizeof(item.path), path))
    {
        QTE_Printf("Путь длиннее %d символов, файл не открыт: %s\n", static_cast<int>(sizeof(item.path)) - 1,
                   path);
        return false;
    }
    item.uid = serializerUid;
    {
        std::lock_guard lock(m_QueueLock);
        m_Queue.push_back(item);
    }
    m_Wait.Wake();
    return true;
}

void QTE_DocLoaderThread::Execute()
{
    pthread_setname_np(pthread_self(), "DocumentLoader");
    // Paused by the user's command, the queued items wait for the resume.
    while (m_Wait.Wait(
        [this]
        {
            std::lock_guard lock(m_QueueLock);
            return m_Queue.size() > 0;
        }))
    {
        s_string_s item;
        {
            std::lock_guard lock(m_QueueLock);
            // The last item is taken, so the file queued most recently opens first.
            item = m_Queue[m_Queue.size() - 1];
            m_Queue.erase(m_Queue.size() - 1);
        }
        ProcessItem(item);
    }
}

void QTE_DocLoaderThread::ProcessItem(const s_string_s& item)
{
    QTE_Serializer* serializer =
        QTE_GetDocumentServices()->FindSerializerByUID(static_cast<uint32_t>(item.uid));
    if (!serializer)
    {
        QTE_PrintedLines printed;
        QTE_Printf("Невозможно найти загрузчик файла %s, возможно отсутвует необходимый плагин\n", item.path);
        // The item is captured by value, so its path stays valid when the call runs on the GUI
        // thread.
        Synchronize([item, reasons = printed.Lines()] { QTE_ShowOpenFailure(item.path, reasons); });
        return;
    }
    Synchronize([item, serializer] { OpenInNewWindow(item.path, serializer); });
}

bool QTE_DocLoaderThread::Synchronize(std::function<void()> call)
{
    return m_HandOver.Synchronize(std::move(call));
}

void QTE_DocLoaderThread::ProgressBegin(int total, const char* caption)
{
    Synchronize(
        [total, caption]
        {
            // The window calls are read when this runs on the GUI thread, so a window uninstalled
            // meanwhile is skipped.
            if (const QTE_ProgressWindowCalls* window = g_progressWindow.load())
                window->begin(total, caption);
        });
}

void QTE_DocLoaderThread::ProgressStep(int n)
{
    Synchronize(
        [n]
        {
            if (const QTE_ProgressWindowCalls* window = g_progressWindow.load())
                window->step(n);
        });
}

void QTE_DocLoaderThread::ProgressEnd()
{
    Synchronize(
        []
        {
            if (const QTE_ProgressWindowCalls* window = g_progressWindow.load())
                window->end();
        });
}

void QTE_DocLoaderThread::ProgressClose()
{
    Synchronize(
        []
        {
            if (const QTE_ProgressWindowCalls* window = g_progressWindow.load())
                window->close();
        });
}

void QTE_DocLoaderThread::SetProgressWindow(const QTE_ProgressWindowCalls* calls)
{
    g_progressWindow.store(calls);
}

void QTE_RelayProgressBegin(int total, const char* caption)
{
    if (g_DocLoaderThread)
        g_DocLoaderThread->ProgressBegin(total, caption);
}

void QTE_RelayProgressStep(int n)
{
    if (g_DocLoaderThread)
        g_DocLoaderThread->ProgressStep(n);
}

void QTE_RelayProgressEnd()
{
    if (g_DocLoaderThread)
        g_DocLoaderThread->ProgressEnd();
}

void QTE_RelayProgressClose()
{
    if (g_DocLoaderThread)
        g_DocLoaderThread->ProgressClose();
}
