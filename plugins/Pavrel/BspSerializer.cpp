/*
 * Fills the host's serializer table for compiled Half-Life maps. Writing goes through the export
 * functions and reading through the entity import ones. The data type the host selects is kept in
 * one file-wide value, which BspSelectedType reports back to them.
 */
#include "plugins/Pavrel/BspSerializer.h"

#include "plugins/Pavrel/BspEntityImport.h"
#include "plugins/Pavrel/BspExport.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/SerializerInterface.h"

namespace
{
// Starts as faces until the host calls SI_SetDataType.
int32_t g_selectedType = EXCHANGE_FACES;

void BspSetDataType(int32_t type)
{
    g_selectedType = type;
}

bool BspGetFilter(qte_file_filter_s* filter)
{
    return MapPlugin_WriteFilter(filter, "*.bsp", "HL1 Bsp ( *.bsp )");
}
} // namespace

void BspFillSerializer(SerializerInterface* table)
{
    table->SI_OpenWrite = BspExportBegin;
    table->SI_SetDataType = BspSetDataType;
    table->SI_PutData = BspExportEntities;
    table->SI_CloseWrite = BspExportEnd;
    table->SI_GetFilter = BspGetFilter;
    table->SI_Load = BspImportBegin;
    table->SI_GetData = BspImportEntities;
    table->SI_EndLoad = BspImportEnd;
}

int32_t BspSelectedType()
{
    return g_selectedType;
}
