#include "plugins/Pavrel/BspSerializer.h"

#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/SerializerInterface.h"

namespace
{
bool BspGetFilter(qte_file_filter_s* filter)
{
    return MapPlugin_WriteFilter(filter, "*.bsp", "HL1 Bsp ( *.bsp )");
}
} // namespace

void BspFillSerializer(SerializerInterface* table)
{
    table->SI_GetFilter = BspGetFilter;
}
