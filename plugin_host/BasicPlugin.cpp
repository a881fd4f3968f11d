/*
 * Releases a plug-in's library, looks up its exports and reads its description text into a fixed
 * buffer.
 */
#include "plugin_host/BasicPlugin.h"

#include "core/common/BoundedCopy.h"

#include <cstring>
#include <dlfcn.h>

QTE_BasicPlugin::~QTE_BasicPlugin()
{
    if (m_hModule)
        dlclose(m_hModule);
}

void* QTE_FindPluginEntry(void* module, const char* name)
{
    return module ? dlsym(module, name) : nullptr;
}

void QTE_ReadPluginText(Plugin_DescriptionFn get, char* out, const char* fallback)
{
    if (!get)
    {
        QTE_BoundedCopy(out, QTE_PLUGIN_TEXT_SIZE, fallback);
        return;
    }
    memset(out, 0, QTE_PLUGIN_TEXT_SIZE);
    get(out);
    // Ends the text with a zero even when the plug-in filled the whole buffer.
    out[QTE_PLUGIN_TEXT_SIZE - 1] = 0;
}
