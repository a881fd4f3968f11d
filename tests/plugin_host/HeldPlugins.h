#pragma once

#include "plugin_host/PluginLists.h"

// Whether the plug-in is in the host's list.
inline bool Holds(const TPluginList& list, const QTE_BasicPlugin* plugin)
{
    for (const QTE_BasicPlugin* held : list)
        if (held == plugin)
            return true;
    return false;
}
