#include "ui/QteAddGameConfig.h"

#include "core/AppFiles.h"

#include <cstdio>

const char* TQteAddGameConfig::NextFreeConfigName()
{
    static char name[32];
    for (int number = 0; number < 9999; ++number)
    {
        snprintf(name, sizeof(name), "configs/config%04d.cfg", number);
        FILE* file = QTE_OpenAppFile(name, "r");
        if (!file)
            return name;
        fclose(file);
    }
    snprintf(name, sizeof(name), "configs/out.dat");
    return name;
}
