#pragma once

#include "plugins/plugin_api/PluginExports.h"

#include <cstdint>

// One loaded plug-in library. The all-plug-ins list owns the records; documents and the other lists
// only point to them. Render-engine and game-simulation plug-ins are records of the derived wrappers.
class QTE_BasicPlugin
{
public:
    // Null unless the plug-in loads textures.
    Plugin_LoadTextureImagesFn m_pfnLoadTextureImages = nullptr;
    // The dlopen handle; null when the record does not own the library.
    void* m_hModule = nullptr;
    int32_t m_iCaps = 0;
    uint32_t m_uUID = 0;
    char m_szDescription[QTE_PLUGIN_TEXT_SIZE] = {};

    QTE_BasicPlugin() = default;
    // Releases the library when the record owns it.
    virtual ~QTE_BasicPlugin();
    QTE_BasicPlugin(const QTE_BasicPlugin&) = delete;
    QTE_BasicPlugin& operator=(const QTE_BasicPlugin&) = delete;
};

// The library's export of that name; null when it has none, or when there is no library (dlsym of null
// would search the whole process).
void* QTE_FindPluginEntry(void* module, const char* name);
// The text a plug-in's Plugin_Description or Plugin_GetShortFormatName writes into out, a buffer of
// QTE_PLUGIN_TEXT_SIZE bytes, cut at the buffer's end; the fallback when the plug-in lacks the export.
void QTE_ReadPluginText(Plugin_DescriptionFn get, char* out, const char* fallback);
