#include "ui/PanicProcess.h"
#include "ui/ProcessExit.h"
#include "ui/Startup.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], QTE_PANIC_ARGUMENT) == 0)
        QTE_RunPanicProcess(argc, argv);
    atexit(ShowPanicOnExit);
    QTE_Init();
    QTE_Shutdown();
    return 0;
}
