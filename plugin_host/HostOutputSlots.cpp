#include "plugin_host/HostOutputSlots.h"

#include "brgui/HostBinding.h"
#include "core/ConsoleOutput.h"
#include "document/DocLoaderThread.h"

#include <cstdarg>

void QTE_pApi_Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    QTE_VPrintf(format, args);
    va_end(args);
}

void QTE_pApi_DrawText(int32_t x, int32_t y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BrGuiVPrintf(x, y, format, args);
    va_end(args);
}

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
