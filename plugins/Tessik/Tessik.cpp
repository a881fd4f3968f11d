// Tessik: Wavefront OBJ. Import gives loose triangles that the editor extrudes with its import
// options; export writes the brushes and terrain as one indexed triangle mesh.

#include "plugins/Tessik/ObjExport.h"
#include "plugins/Tessik/ObjImport.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapPluginExports.h"
#include "plugins/mapframe/MapTextOutput.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"

namespace
{
int32_t g_type = EXCHANGE_FACES;
ObjImportState g_import;
ObjExportCopies g_export;
MapTextOutput g_output;

bool ObjOpenWrite(const char* path)
{
    g_export.Clear();
    return g_output.Open(path);
}

void ObjSetDataType(int32_t type)
{
    g_type = type;
}

void ObjPutData(void* records, uint32_t bytes)
{
    g_export.Put(g_type, records, bytes);
}

void ObjCloseWrite()
{
    std::string text = ObjExport(g_export);
    g_output.Write(text.data(), text.size());
    g_output.Commit();
    g_export.Clear();
}

bool ObjGetFilter(qte_file_filter_s* filter)
{
    return MapPlugin_WriteFilter(filter, "*.obj", "Wavefront obj");
}

bool ObjLoad(const char* path)
{
    return ObjImport(path, g_import);
}

// Faces and brushes only; the block of any other type stays as the host passed it.
void ObjGetData(DataBlock* block)
{
    if (g_type == EXCHANGE_FACES || g_type == EXCHANGE_BRUSHES)
        g_import.arrays.HandOut(g_type, block);
}

// The records handed out stay in the arrays until the next load.
void ObjReleaseData(DataBlock*) {}

void ObjEndLoad()
{
    g_import.FreePolygons();
}

void FillTable(SerializerInterface* table)
{
    table->SI_OpenWrite = ObjOpenWrite;
    table->SI_SetDataType = ObjSetDataType;
    table->SI_PutData = ObjPutData;
    table->SI_CloseWrite = ObjCloseWrite;
    table->SI_GetFilter = ObjGetFilter;
    table->SI_Load = ObjLoad;
    table->SI_GetData = ObjGetData;
    table->SI_ReleaseData = ObjReleaseData;
    table->SI_EndLoad = ObjEndLoad;
}
} // namespace

const MapPluginIdentity MAP_PLUGIN_IDENTITY = {QTE_PLUGIN_CAP_SAVES_MAPS | QTE_PLUGIN_CAP_LOADS_MAPS,
                                               27518346, "Импортер - экспортер в Wavefront OBJ",
                                               "Wavefront object ( *.obj )", FillTable};
