#include "ui/ProcessExit.h"
#include "ui/Startup.h"

#include <cstdlib>

int main()
{
    atexit(ShowPanicOnExit);
    QTE_Init();
    QTE_Shutdown();
    return 0;
}
