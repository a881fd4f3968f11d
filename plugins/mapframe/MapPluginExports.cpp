// The exports every map-format plug-in has alike, answered from the plug-in's identity record.

#include "plugins/mapframe/MapPluginExports.h"

#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <cstring>

namespace
{
SerializerInterface g_table;
} // namespace

extern "C"
{
    int32_t Plugin_Caps()
    {
        return MAP_PLUGIN_IDENTITY.caps;
    }

    PluginApi* Plugin_CopyApi(PluginApi* api)
    {
        MapPlugin_KeepApi(api);
        return api;
    }

    // The map plug-ins have nothing to set up: the host table is already kept.
    void Plugin_Init(PluginApi*) {}

    uint32_t Plugin_UID()
    {
        return MAP_PLUGIN_IDENTITY.uid;
    }

    int32_t Plugin_Description(char* text)
    {
        return MapPlugin_CopyText(text, MAP_PLUGIN_IDENTITY.description);
    }

    int32_t Plugin_GetShortFormatName(char* text)
    {
        return MapPlugin_CopyText(text, MAP_PLUGIN_IDENTITY.shortFormatName);
    }

    // Rebuilt on every call, so a second call gives the same table.
    void Plugin_GetSI(SerializerInterface** table)
    {
        memset(&g_table, 0, sizeof(g_table));
        MAP_PLUGIN_IDENTITY.fillTable(&g_table);
        *table = &g_table;
    }
}
