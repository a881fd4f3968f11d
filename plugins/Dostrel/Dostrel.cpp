// Dostrel: Half-Life .map files of version 220, the editor's default exporter.

#include "plugins/Dostrel/HlMapReader.h"
#include "plugins/Dostrel/HlMapWriter.h"
#include "plugins/mapframe/MapPluginExports.h"
#include "plugins/mapframe/MapTextSerializer.h"
#include "plugins/plugin_api/PluginExports.h"

namespace
{
// The document is kept for the "wad" line.
const MapTextDialect DIALECT = {HlMapLoad, HlMapWriteFile, "*.map", "Half-Life v.220 Map", true};

void FillTable(SerializerInterface* table)
{
    MapTextSerializer_Fill(table, &DIALECT);
}
} // namespace

const MapPluginIdentity MAP_PLUGIN_IDENTITY = {QTE_PLUGIN_CAP_SAVES_MAPS | QTE_PLUGIN_CAP_LOADS_MAPS,
                                               182017184, "Импортер-Экспортер в .map версии 220",
                                               "Half-Life v.220 Map ( *.map )", FillTable};
