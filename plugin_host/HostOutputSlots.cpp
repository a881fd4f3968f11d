/*
 * Passes the plug-in progress slots to the loader thread's relay, reordering Begin's arguments.
 */
#include "plugin_host/HostOutputSlots.h"

#include "document/DocLoaderThread.h"

void QTE_pApi_ProgressBegin(const char* caption, int32_t total)
{
    QTE_RelayProgressBegin(total, caption);
}

void QTE_pApi_ProgressStep(int32_t n)
{
    QTE_RelayProgressStep(n);
}

void QTE_pApi_ProgressEnd()
{
    QTE_RelayProgressEnd();
}
