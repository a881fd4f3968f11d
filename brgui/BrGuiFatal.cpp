#include "brgui/BrGuiFatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void BrGuiFatal(const char* format, ...)
{
    char message[4096];
    va_list args;
    va_start(args, format);
    if (vsnprintf(message, sizeof(message), format, args) < 0)
        message[0] = '\0';
    va_end(args);
    // No message box service exists yet, so the box is standard error.
    fprintf(stderr, "EPIC FAIL: %s\n", message);
    // The process ends at once, like the toolkit's own exit, without the editor's exit handlers.
    _Exit(BRGUI_FATAL_EXIT_CODE);
}
