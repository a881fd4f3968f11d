#include "plugin_host/HostOutputSlots.h"

#include "document/DocLoaderThread.h"

void QTE_pApi_ProgressBegin(const char* caption, int32_t total)
{
    if (g_DocLoaderThread)
        g_DocLoaderThread->ProgressBegin(total, caption);
}

void QTE_pApi_ProgressStep(int32_t n)
{
    if (g_DocLoaderThread)
        g_DocLoaderThread->ProgressStep(n);
}

void QTE_pApi_ProgressEnd()
{
    if (g_DocLoaderThread)
        g_DocLoaderThread->ProgressEnd();
}
