/*
 * Holds the installed GUI-call hook in an atomic pointer, and runs posted calls at once or queues
 * them through it.
 */
#include "document/GuiThreadCalls.h"

#include <atomic>

namespace
{
// Installed at start-up while other threads may already report.
std::atomic<QTE_GuiThreadCalls*> g_guiThreadCalls{nullptr};
} // namespace

void QTE_SetGuiThreadCalls(QTE_GuiThreadCalls* calls)
{
    g_guiThreadCalls.store(calls);
}

QTE_GuiThreadCalls* QTE_GetGuiThreadCalls()
{
    return g_guiThreadCalls.load();
}

void QTE_PostToGuiThread(std::function<void()> call)
{
    // Loaded once, so the thread check and the post use the same hook.
    QTE_GuiThreadCalls* gui = QTE_GetGuiThreadCalls();
    if (!gui || gui->IsGuiThread())
        call();
    else
        gui->Post(std::move(call));
}
