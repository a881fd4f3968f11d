#include "fuzz/support/FuzzMaps.h"
#include "BuildPaths.h"

#include "core/EditorOptions.h"
#include "document/Document.h"
#include "document/GameClassesLoader.h"
#include "fuzz/support/DocumentCheck.h"
#include "fuzz/support/FuzzCheck.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLoader.h"

#include <string>

namespace
{
constexpr int CULL_TREE_NODE_SIZE = 2048;
} // namespace

FuzzMaps::LoadedPlugins::~LoadedPlugins()
{
    QTE_UnloadAllPlugins();
}

FuzzMaps::FuzzMaps()
{
    // A coarse cull tree: building the default one for every input would take most of the time.
    EditorOptions.m_iMinCullTreeNodeSize = CULL_TREE_NODE_SIZE;
}

FuzzMaps::FuzzMaps(const char* plugin, uint32_t uid) : FuzzMaps()
{
    QTE_FillPluginApi();
    const std::string path = std::string(QTE_PROGRAM_DIR) + "/plugins/" + plugin + ".so";
    QTE_LoadPlugin(path.c_str());
    serializer = QTE_FindSerializerByUID(uid);
    if (!serializer)
        FuzzFail("the plug-in %s gave no serializer of identity %u", path.c_str(), uid);
}

void FuzzMaps::Load(const uint8_t* data, size_t size, const char* fileName)
{
    maps.dir.write(fileName, FuzzBytes(data, size));
    std::unique_ptr<QTE_Document> document = maps.NewDocument();
    const bool loaded = document->LoadFromFile(maps.dir.file(fileName).c_str(), serializer);
    FuzzCheckDocument(*document);
    if (!loaded)
        FuzzCheckEmpty(*document);
    document.reset();
    // Each new map reads its game's classes into a collection that lives until shutdown.
    QTE_FreeGameClassesLoaders();
}
