#include "document/DocLoaderThread.h"

#include <atomic>

QTE_DocLoaderThread* g_DocLoaderThread = nullptr;

namespace
{
// Installed once at start-up while reporters may run on other threads.
std::atomic<const QTE_ProgressWindowCalls*> g_progressWindow{nullptr};
} // namespace

QTE_DocLoaderThread::QTE_DocLoaderThread()
{
    g_DocLoaderThread = this;
}

QTE_DocLoaderThread::~QTE_DocLoaderThread()
{
    if (g_DocLoaderThread == this)
        g_DocLoaderThread = nullptr;
}

void QTE_DocLoaderThread::ProgressBegin(int total, const char* caption)
{
    m_iProgressTotal = total;
    m_pszProgressCaption = caption;
    if (const QTE_ProgressWindowCalls* window = g_progressWindow.load())
        window->begin(m_iProgressTotal, m_pszProgressCaption);
}

void QTE_DocLoaderThread::ProgressStep(int n)
{
    m_iProgressStep = n;
    if (const QTE_ProgressWindowCalls* window = g_progressWindow.load())
        window->step(m_iProgressStep);
}

void QTE_DocLoaderThread::ProgressEnd()
{
    if (const QTE_ProgressWindowCalls* window = g_progressWindow.load())
        window->end();
}

void QTE_DocLoaderThread::SetProgressWindow(const QTE_ProgressWindowCalls* calls)
{
    g_progressWindow.store(calls);
}
