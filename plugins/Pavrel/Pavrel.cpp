// Pavrel: the render engine for GoldSource content, and the map format of compiled Half-Life maps.

#include "plugins/Pavrel/BspSerializer.h"
#include "plugins/Pavrel/EngineTable.h"
#include "plugins/mapframe/MapPluginExports.h"
#include "plugins/plugin_api/PluginExports.h"

const MapPluginIdentity MAP_PLUGIN_IDENTITY = {
    QTE_PLUGIN_CAP_SAVES_MAPS | QTE_PLUGIN_CAP_LOADS_MAPS | QTE_PLUGIN_CAP_RENDER_ENGINE,
    // ElfHash of the description's Windows-1251 bytes.
    203356856, "Движок отрисовки моделей GoldSource/Xash", "HL1 Bsp ( *.bsp )", BspFillSerializer};

extern "C"
{
    ReHostInterface* Plugin_ExchangeReIfaces(ReEngineInterface** table, ReHostInterface* host)
    {
        return RE_ExchangeInterfaces(table, host);
    }

    void Plugin_Shutdown()
    {
        RE_ShutdownEngine();
    }
}
