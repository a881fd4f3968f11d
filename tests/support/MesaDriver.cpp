/*
 * Loads the software rasterizer driver with RTLD_NODELETE, trying the bare name before the full
 * path; if neither loads, nothing happens.
 */
#include "tests/support/MesaDriver.h"

#include <dlfcn.h>
#include <initializer_list>

void KeepMesaDriverLoaded()
{
    for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    {
        if (dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE))
            break;
    }
}
