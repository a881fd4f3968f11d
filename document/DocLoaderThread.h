#pragma once

// The progress window's calls, installed by the user interface at start-up; each runs its call on the
// GUI thread (directly when called there). Without them progress reports are ignored.
struct QTE_ProgressWindowCalls
{
    void (*begin)(int total, const char* caption);
    void (*step)(int n);
    void (*end)();
};

// The document loader thread's progress relay: loaders and plug-ins report progress through it, from
// any thread, to the progress window.
class QTE_DocLoaderThread
{
public:
    // Becomes g_DocLoaderThread.
    QTE_DocLoaderThread();
    ~QTE_DocLoaderThread();
    QTE_DocLoaderThread(const QTE_DocLoaderThread&) = delete;
    QTE_DocLoaderThread& operator=(const QTE_DocLoaderThread&) = delete;

    // The caption is the caller's and is not copied.
    void ProgressBegin(int total, const char* caption);
    // The window advances by the absolute value of n.
    void ProgressStep(int n);
    void ProgressEnd();

    // Null uninstalls.
    static void SetProgressWindow(const QTE_ProgressWindowCalls* calls);

private:
    int m_iProgressTotal = 0;
    const char* m_pszProgressCaption = nullptr;
    int m_iProgressStep = 0;
};

// The program's one relay; null while there is none.
extern QTE_DocLoaderThread* g_DocLoaderThread;
