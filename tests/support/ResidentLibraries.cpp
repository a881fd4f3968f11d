#include "tests/support/ResidentLibraries.h"

#include <dlfcn.h>
#include <initializer_list>
#include <string>

void KeepLibrariesLoaded()
{
    for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    {
        if (dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE))
            break;
    }
    // Later loads of the same file (also through a symbolic link) share this never-unloaded copy.
    const std::string imageLibrary = std::string(QTE_PROGRAM_DIR) + "/Pictavo.so";
    dlopen(imageLibrary.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}
