// Morvi: Quake 1/2/3 .map files, the texture axes derived from each face's plane.

#include "plugins/Morvi/QuakeMapReader.h"
#include "plugins/Morvi/QuakeMapWriter.h"
#include "plugins/mapframe/MapPluginExports.h"
#include "plugins/mapframe/MapTextSerializer.h"
#include "plugins/plugin_api/PluginExports.h"

namespace
{
// The dialect handed to the shared map-text serializer: the Quake loader and writer, the file
// pattern and the display name, with the final flag false.
const MapTextDialect DIALECT = {QuakeMapLoad, QuakeMapWriteFile, "*.map", "Quake 1/2/3 map", false};

// Fills the host's serializer table through the shared map-text code, so both loading and saving
// use the Quake dialect.
void FillTable(SerializerInterface* table)
{
    MapTextSerializer_Fill(table, &DIALECT);
}
} // namespace

// The identity declares that the plug-in loads and saves maps and lets FillTable supply the
// functions.
const MapPluginIdentity MAP_PLUGIN_IDENTITY = {QTE_PLUGIN_CAP_SAVES_MAPS | QTE_PLUGIN_CAP_LOADS_MAPS,
                                               197029475, "Импортер-Экспортер в .map Quake 1/2/3",
                                               "Quake 1/2/3 Map ( *.map )", FillTable};
