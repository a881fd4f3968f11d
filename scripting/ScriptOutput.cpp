#include "scripting/ScriptOutput.h"

#include "core/ConsoleOutput.h"

#include <cstdarg>
#include <cstdio>

namespace
{
QTE_ScriptOutputPane* g_pPane = nullptr;
} // namespace

void QTE_SetScriptOutputPane(QTE_ScriptOutputPane* pane)
{
    g_pPane = pane;
}

void QTE_ScriptPrintf(const char* format, ...)
{
    char text[QTE_LINE_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (g_pPane)
        g_pPane->AppendLine(text);
    else
        QTE_Printf("%s\n", text);
}
