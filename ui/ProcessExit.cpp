#include "ui/ProcessExit.h"

#include "core/ConsoleOutput.h"

#include <cstdio>

void ShowPanicOnExit()
{
    const char* message = QTE_GetFatalMessage();
    if (!message[0])
        return;
    fprintf(stderr, "%s\n", message);
    fflush(stderr);
}
