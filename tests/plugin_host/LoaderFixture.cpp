/*
 * Implements the loader fixture. NewMapCommand answers the host's requests to create and close map
 * documents, and LoaderFixture fills the plug-in API table, copies built plug-in variants into the
 * program folder's plugins/ and tears down serializers before unloading plug-ins.
 */
#include "tests/plugin_host/LoaderFixture.h"
#include "BuildPaths.h"

#include "core/AppFiles.h"
#include "document/Document.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/SerializePlugin.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>

NewMapCommand::NewMapCommand(MapDocumentFixture& fixture) : maps(fixture)
{
    QTE_SetDocumentOpenShell(this);
}

NewMapCommand::~NewMapCommand()
{
    QTE_SetDocumentOpenShell(nullptr);
}

QTE_Document* NewMapCommand::CreateNewDocument()
{
    // Counted even when declining, so a test can tell a declined New from one never run.
    ++runs;
    if (decline)
        return nullptr;
    made.push_back(maps.NewDocument());
    // Every made document is linked to the same CaptionWindow, so its fileName is whatever
    // SetFileName was last called with.
    made.back()->m_pWindow = &window;
    return made.back().get();
}

void NewMapCommand::CloseDocument(QTE_Document* document)
{
    ++closed;
    // Erasing destroys the owning unique_ptr, and with it the document. A document not in the list
    // is left alone, but closed still counts the call.
    std::erase_if(made, [document](const auto& window) { return window.get() == document; });
}

LoaderFixture::LoaderFixture()
{
    QTE_FillPluginApi();
}

LoaderFixture::~LoaderFixture()
{
    // Serializers are freed before any plug-in library is unloaded.
    QTE_FreeSerializers();
    QTE_UnloadAllPlugins();
}

void LoaderFixture::CopyIntoPlugins(const std::string& library, const std::string& name) const
{
    std::filesystem::create_directories(QTE_AppFilePath("plugins"));
    // copy_file with default options throws when the target exists, so each name can be installed
    // once per program folder.
    std::filesystem::copy_file(library, QTE_AppFilePath(("plugins/" + name).c_str()));
}

void LoaderFixture::Install(const char* variant, const std::string& name) const
{
    // For example, variant "Basic" is copied from LOADER_PLUGIN_DIR/Basic.so.
    CopyIntoPlugins(std::string(LOADER_PLUGIN_DIR) + "/" + variant + ".so", name);
}

std::string LoaderFixture::Log(const QTE_BasicPlugin* plugin)
{
    auto log = reinterpret_cast<const char* (*)()>(dlsym(plugin->m_hModule, "Loader_Log"));
    // Libraries without a Loader_Log export give "<no log>".
    return log ? log() : "<no log>";
}

QTE_SerializePlugin* LoaderFixture::Adapter(uint32_t uid)
{
    // Null both when no serializer has that UID and when it is not a plug-in adapter.
    return dynamic_cast<QTE_SerializePlugin*>(QTE_FindSerializerByUID(uid));
}
