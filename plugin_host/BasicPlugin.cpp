#include "plugin_host/BasicPlugin.h"

#include <dlfcn.h>

QTE_BasicPlugin::~QTE_BasicPlugin()
{
    if (m_hModule)
        dlclose(m_hModule);
}
