/*
 * Opens a named plug-in library from the build's program folder and wires it up. BenchPlugin fills
 * its host table with callbacks that do nothing, passes that table in through Plugin_CopyApi, then
 * fetches the plug-in's serializer table through Plugin_GetSI. The library is closed on
 * destruction.
 */
#include "bench/plugins/BenchPlugin.h"
#include "BuildPaths.h"

#include "plugins/plugin_api/PluginExports.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace
{
void Print(const char*, ...) {}
void ProgressBegin(const char*, int32_t) {}
void ProgressStep(int32_t) {}
void ProgressEnd() {}
} // namespace

void* BenchOpenPlugin(const char* name)
{
    const std::string path = std::string(QTE_PROGRAM_DIR) + "/plugins/" + name + ".so";
    // RTLD_NOW resolves every symbol at load time, so a library with an unresolved symbol fails
    // here rather than in the middle of a benchmark.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        fprintf(stderr, "%s\n", dlerror());
        abort();
    }
    return handle;
}

BenchPlugin::BenchPlugin(const char* name)
{
    api.pApi_Print = Print;
    api.pApi_ProgressBegin = ProgressBegin;
    api.pApi_ProgressStep = ProgressStep;
    api.pApi_ProgressEnd = ProgressEnd;
    handle = BenchOpenPlugin(name);
    // The api callbacks must already be set here, because this call hands them to the plug-in.
    reinterpret_cast<Plugin_CopyApiFn>(dlsym(handle, "Plugin_CopyApi"))(&api);
    reinterpret_cast<Plugin_GetSIFn>(dlsym(handle, "Plugin_GetSI"))(&table);
}

BenchPlugin::~BenchPlugin()
{
    dlclose(handle);
}
