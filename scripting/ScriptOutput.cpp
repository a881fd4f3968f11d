#include "scripting/ScriptOutput.h"

#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"

#include <cstdarg>
#include <cstdio>
#include <string>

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
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string whole(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        vsnprintf(whole.data(), whole.size() + 1, format, again);
    va_end(again);
    // One line holds what the buffer does; a cut in the middle of a character would leave half of it.
    char text[QTE_LINE_BUFFER_SIZE];
    QTE_BoundedCopy(text, sizeof(text), whole.c_str());
    if (g_pPane)
        g_pPane->AppendLine(text);
    else
        QTE_Printf("%s\n", text);
}
