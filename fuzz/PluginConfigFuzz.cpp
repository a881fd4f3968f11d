// A plug-in's configuration file (plugins/cfg/*.cfg) as the host reads it for the plug-in, through the
// virtual file system.

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/ProgramFolder.h"
#include "plugin_host/PluginConfigFile.h"
#include "plugins/plugin_api/PluginConfig.h"
#include "tests/support/AppDirectoryScope.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AppDirectoryScope& app = FuzzProgramFolder();
    app.dir().write("plugins/cfg/fuzz.cfg", FuzzBytes(data, size));
    qte_plugin_cfg_s* config = QTE_pApi_ReadConfig("plugins/cfg/fuzz.cfg");
    if (!config)
        FuzzFail("reading a configuration gave no record");
    for (const qte_plugin_cfg_entry_s* entry : config->entries)
        FuzzTouch(entry->path, strlen(entry->path));
    QTE_pApi_FreeConfig(config);
    return 0;
}
