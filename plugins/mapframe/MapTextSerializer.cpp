/*
 * Answers the host's serializer slots for one text .map dialect from state held once per library:
 * the dialect, the selected record type, the import arrays, the export blocks and the output. A
 * save opens the output, gathers blocks through SI_SetDataType and SI_PutData pairs, and in
 * SI_CloseWrite reports omissions, has the dialect write and commits. A load reads through the
 * dialect and hands out each type's arrays on SI_GetData.
 */
#include "plugins/mapframe/MapTextSerializer.h"

#include "plugins/mapframe/MapEntityWriter.h"
#include "plugins/mapframe/MapExportOmissions.h"
#include "plugins/mapframe/MapImportArrays.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapTextOutput.h"
#include "plugins/plugin_api/ExchangeRecords.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <string>

namespace
{
const MapTextDialect* g_dialect = nullptr;
// Records go to this type until SI_SetDataType changes it; it starts at faces.
int32_t g_type = EXCHANGE_FACES;
MapImportArrays g_import;
MapExportBlocks g_export;
MapTextOutput g_output;
void* g_document = nullptr;
std::string g_path;

bool SI_OpenWrite(const char* path)
{
    g_export.Clear();
    g_path = path;
    return g_output.Open(path);
}

void SI_SetDataType(int32_t type)
{
    g_type = type;
}

void SI_PutData(void* records, uint32_t bytes)
{
    g_export.Put(g_type, records, bytes);
}

void SI_CloseWrite()
{
    MapReportUntexturedFaces(g_export);
    MapExportOmissions omitted;
    MapNoteLeftOut(g_export, g_dialect->filterDescription, &omitted);
    g_dialect->write(g_output, g_export, g_document);
    // Omissions are told only once the file is in place; a failed commit prints its own line and
    // the old map stays.
    if (g_output.Commit())
        omitted.Tell(g_path.c_str());
    g_export.Clear();
}

bool SI_GetFilter(qte_file_filter_s* filter)
{
    return MapPlugin_WriteFilter(filter, g_dialect->filterPattern, g_dialect->filterDescription);
}

bool SI_Load(const char* path)
{
    return g_dialect->load(path, g_import);
}

void SI_GetData(DataBlock* block)
{
    g_import.HandOut(g_type, block);
}

// The records handed out stay in the arrays until the next load.
void SI_ReleaseData(DataBlock*) {}
void SI_EndLoad() {}

void SI_SetDocument(void* document)
{
    g_document = document;
}
} // namespace

void MapTextSerializer_Fill(SerializerInterface* table, const MapTextDialect* dialect)
{
    g_dialect = dialect;
    table->SI_OpenWrite = SI_OpenWrite;
    table->SI_SetDataType = SI_SetDataType;
    table->SI_PutData = SI_PutData;
    table->SI_CloseWrite = SI_CloseWrite;
    table->SI_GetFilter = SI_GetFilter;
    table->SI_Load = SI_Load;
    table->SI_GetData = SI_GetData;
    table->SI_ReleaseData = SI_ReleaseData;
    table->SI_EndLoad = SI_EndLoad;
    // SI_SetDocument stays null unless the dialect takes the document, so the host finds the slot
    // absent.
    if (dialect->takesDocument)
        table->SI_SetDocument = SI_SetDocument;
}
